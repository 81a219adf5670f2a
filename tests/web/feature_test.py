#!/usr/bin/env python3
"""The web build's features beyond the first steps, in headless Chromium (beside page_test.py,
whose browser driver it uses): the menu's volumes survive a reload, muffled sound is really
low-passed in the page's audio graph and an unchanged muffle is not sent again, and a whole wild run plays to its end by touch and mouse:
the summary shows, the meat earned is stored, and a tap goes back to the menu.

    tests/web/feature_test.py [--page build/web/src] [--shots DIR]

Exits 0 when every check passed; 77 when there is no web build.
"""
import base64
import math
import pathlib
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import page_test  # noqa: E402  (the DevTools driver and the page's helpers)
from page_test import (MEAT_KEY, Browser, Checks, click, distance, orca_at, picture_spread,  # noqa: E402
                       scene_is, start_server, wait_until, widget_centre)

ROOT = page_test.ROOT
# The game's keys of the orca's stamina (the seconds a run lasts) and strength (the damage of a
# bite), gamedata/Controller.h; the game reads both at each run's start.
STAMINA_KEY = "St;sadlwpadoasp"
STRENGTH_KEY = "Sqwedas"
# A save with an upgraded orca, strong enough to kill any creature with one bite, and little
# stamina: a run long enough to catch a creature, short enough for the test.
SHORT_RUN_SECONDS = 30
ONE_BITE_STRENGTH = 200


def tap(browser, at):
    browser.touch("touchStart", [at])
    time.sleep(0.05)
    browser.touch("touchEnd", [])


def fingers_at(browser, kind, points):
    """One touch event of the fingers {id: (x, y)}: Chromium presses the new ids, moves the known
    ones, and on touchEnd lifts those listed."""
    browser.call("Input.dispatchTouchEvent", type=kind,
                 touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in points.items()])


def pref(browser, key):
    return browser.evaluate(f"Module.ccall('brine_web_pref_int', 'number', ['string'], ['{key}'])")


def set_pref(browser, key, value):
    browser.evaluate(f"Module.ccall('brine_web_set_pref_int', null, ['string', 'number'], "
                     f"['{key}', {value}])")


def master_volume(browser, bus):
    return browser.evaluate(f"Module.ccall('brine_web_master_volume', 'number', ['number'], [{bus}])")


# The tags of the swimming creatures a wild run sends (gamedata/Constants.cpp); gulls fly.
CREATURE_TAGS = "ClownFish,PufferFish,SeaHorse,Octopus,Stingray,Shark,Turtle,Dolphin"


def nearest_creature(browser, at):
    """(x, z) of the creature nearest to at, or None."""
    browser.evaluate(f"Module.ccall('brine_web_tagged_positions', 'number', ['string'], "
                     f"['{CREATURE_TAGS}'])")
    found = [(p[0], p[2]) for p in browser.evaluate("Module.brineTagged") or []]
    return min(found, key=lambda p: distance(at, p)) if found else None


def label_text(browser, name):
    found = browser.evaluate(f"Module.ccall('brine_web_read_label', 'number', ['string'], ['{name}'])")
    return browser.evaluate("Module.brineLabel") if found else None


# Listens to the OpenAL context's output with an analyser while the page plays white noise at a
# given muffle; the mean level (dB) of the band 4-10 kHz minus that of 100-400 Hz.
HIGH_OVER_LOW = """
(async function(muffle) {
  var context = AL.currentCtx, audio = context.audioCtx;
  var analyser = audio.createAnalyser();
  analyser.fftSize = 4096;
  analyser.smoothingTimeConstant = 0;
  context.gain.connect(analyser);
  var voice = Module.ccall('brine_web_play_noise', 'number', ['number'], [muffle]);
  await new Promise(function(done) { setTimeout(done, 400); });
  var bins = new Float32Array(analyser.frequencyBinCount), sums = [0, 0], counts = [0, 0];
  for (var take = 0; take < 8; ++take) {
    analyser.getFloatFrequencyData(bins);
    for (var i = 0; i < bins.length; ++i) {
      var hz = i * audio.sampleRate / analyser.fftSize;
      var band = hz >= 100 && hz <= 400 ? 0 : hz >= 4000 && hz <= 10000 ? 1 : -1;
      if (band >= 0 && isFinite(bins[i])) { sums[band] += bins[i]; counts[band]++; }
    }
    await new Promise(function(done) { setTimeout(done, 50); });
  }
  Module.ccall('brine_web_stop_voice', null, ['number'], [voice]);
  context.gain.disconnect(analyser);
  if (!voice || !counts[0] || !counts[1]) return 'voice ' + voice + ', bins ' + counts + ', ' + audio.state;
  return [sums[1] / counts[1] - sums[0] / counts[0], sums[0] / counts[0], audio.state];
})(%s)
"""

# Counts the writes into every voice's muffle filter over 30 of the game's frames, the frames
# when the audio system hands each playing voice its muffle; the writes, the voices playing and
# the frames run.
MUFFLE_WRITES = """
(async function() {
  var sources = Object.values(AL.currentCtx.sources).filter(function(s) { return s.brineMuffle; });
  var writes = 0, start = Module.brine.frames;
  sources.forEach(function(source) {
    source.brineMuffle.frequency.setTargetAtTime = function() {
      ++writes;
      return AudioParam.prototype.setTargetAtTime.apply(this, arguments);
    };
  });
  while (Module.brine.frames < start + 30) {
    await new Promise(function(done) { setTimeout(done, 20); });
  }
  sources.forEach(function(source) { delete source.brineMuffle.frequency.setTargetAtTime; });
  var playing = sources.filter(function(s) { return s.state === 0x1012; }).length;
  return [writes, playing, Module.brine.frames - start];
})()
"""

def check_volumes(browser, checks):
    """The menu's volume steps, a reload, and the volumes are still as set."""
    settings = widget_centre(browser, "SettingsButton", 20)
    if not checks.check(settings is not None, "the menu shows its settings button"):
        return
    tap(browser, settings)
    music_down = widget_centre(browser, "MusicDown", 10)
    effects_down = widget_centre(browser, "EffectsDown", 10)
    if not checks.check(music_down and effects_down, "the settings page shows the volume steps"):
        return
    music, effects = master_volume(browser, 1), master_volume(browser, 0)
    saves = browser.evaluate("Module.brine.saves")
    for _ in range(3):
        tap(browser, music_down)
        time.sleep(0.2)
    click(browser, effects_down)
    wanted_music, wanted_effects = round(music - 0.3, 2), round(effects - 0.1, 2)
    checks.check(wait_until(lambda: (round(master_volume(browser, 1), 2),
                                     round(master_volume(browser, 0), 2))
                            == (wanted_music, wanted_effects), 5),
                 f"three taps and a click turn music to {wanted_music:.0%} and effects to "
                 f"{wanted_effects:.0%}")
    checks.check(browser.wait_for(f"Module.brineSave.count > {saves}", 10),
                 "the volumes are written back to IndexedDB")
    browser.call("Page.reload")
    if not checks.check(browser.wait_for(scene_is("MenuScene"), 60), "the reloaded page reaches the menu"):
        return
    after = (round(master_volume(browser, 1), 2), round(master_volume(browser, 0), 2))
    checks.check(after == (wanted_music, wanted_effects),
                 f"after the reload music and effects are still {wanted_music:.0%} and "
                 f"{wanted_effects:.0%} (read {after[0]:.0%} and {after[1]:.0%})")
    tap(browser, widget_centre(browser, "SettingsButton", 20))
    checks.check(browser.wait_for("Module.ccall('brine_web_read_label', 'number', ['string'], "
                                  f"['MusicLevel']) && Module.brineLabel == '{wanted_music:.0%}'", 5),
                 f"the settings page shows music at {wanted_music:.0%} after the reload")
    browser.call("Page.reload")
    browser.wait_for(scene_is("MenuScene"), 60)


def check_muffle(browser, checks):
    """White noise played clear and fully muffled: the muffled one has lost its highs."""
    clear = browser.evaluate(HIGH_OVER_LOW % "0")
    muffled = browser.evaluate(HIGH_OVER_LOW % "1")
    if not checks.check(isinstance(clear, list) and isinstance(muffled, list),
                        f"the page's audio plays and can be listened to ({clear}, {muffled})"):
        return
    print(f"measure: 4-10 kHz against 100-400 Hz: {clear[0]:.1f} dB clear, {muffled[0]:.1f} dB "
          f"muffled (audio {clear[2]})", flush=True)
    checks.check(abs(clear[0]) < 6 and muffled[0] < clear[0] - 30,
                 "clear noise is flat and muffled noise has lost 30 dB and more of its highs")
    writes, playing, frames = browser.evaluate(MUFFLE_WRITES)
    checks.check(playing > 0 and writes == 0,
                 f"the menu's music keeps its muffle and nothing is written into its filter "
                 f"({writes} writes over {frames} frames, {playing} voices playing)")


def play_whole_run(browser, checks, shots):
    """A short wild run by touch to its end, its summary, and back to the menu by a tap."""
    set_pref(browser, STAMINA_KEY, SHORT_RUN_SECONDS)
    set_pref(browser, STRENGTH_KEY, ONE_BITE_STRENGTH)
    meat_before = pref(browser, MEAT_KEY)
    wild = widget_centre(browser, "WildPlayButton", 20)
    if not checks.check(wild is not None, "the menu shows \"Wild play\""):
        return
    tap(browser, wild)
    if not checks.check(browser.wait_for(scene_is("GamePlayScene"), 30), "a tap starts a wild run"):
        return
    stick = widget_centre(browser, "Joystick", 20)
    attack = widget_centre(browser, "AttackButton", 20)
    if not checks.check(stick is not None and attack is not None,
                        "the run shows the stick and the attack button"):
        return
    # Steer with the stick held towards the nearest creature, as a player chasing it would,
    # biting with a second finger whenever the game prompts "Bite!", until the stamina runs out.
    start = last = orca_at(browser)
    heading = None
    farthest, nearest_seen, bites, ended = 0.0, float("inf"), 0, False
    deadline = time.monotonic() + SHORT_RUN_SECONDS * 6 + 30
    fingers_at(browser, "touchStart", {0: stick})
    while time.monotonic() < deadline:
        at = orca_at(browser)
        if distance(at, last) > 0.3:
            heading = ((at[0] - last[0]) / distance(at, last), (at[1] - last[1]) / distance(at, last))
            last = at
        target = nearest_creature(browser, at)
        push = (stick[0], stick[1] - 120)
        if target is not None and heading is not None:
            gap = distance(at, target)
            nearest_seen = min(nearest_seen, gap)
            towards = ((target[0] - at[0]) / max(gap, 1e-6), (target[1] - at[1]) / max(gap, 1e-6))
            # The orca's right on the water, seen from the camera behind it.
            side = towards[0] * heading[1] - towards[1] * heading[0]
            ahead = towards[0] * heading[0] + towards[1] * heading[1]
            turn = max(-1.0, min(1.0, side * 2.0 if ahead > 0 else (1.0 if side >= 0 else -1.0)))
            # A full deflection: the orca runs (creatures flee a walking one).
            push = (stick[0] + 120 * turn, stick[1] - 120 * max(0.3, 1 - abs(turn)))
        fingers_at(browser, "touchMove", {0: push})
        # A bite lasts a moment; bite again while the prompt stays.
        for _ in range(6):
            if widget_centre(browser, "BitePrompt", 0.01) is None:
                break
            fingers_at(browser, "touchStart", {0: push, 1: attack})
            time.sleep(0.05)
            fingers_at(browser, "touchEnd", {1: attack})
            bites += 1
            time.sleep(0.3)
        time.sleep(0.08)
        farthest = max(farthest, distance(start, orca_at(browser)))
        if widget_centre(browser, "GameOverPanel", 0.01) is not None:
            ended = True
            break
    fingers_at(browser, "touchEnd", {0: push})
    print(f"measure: the orca swam up to {farthest:.1f} m from its start, came within "
          f"{nearest_seen:.1f} m of a creature and bit {bites} times", flush=True)
    checks.check(farthest >= 3.0, "the orca swims the run on the stick")
    if not checks.check(ended, "the run ends when the stamina is spent: the summary shows"):
        return
    # The summary counts its numbers up; a tap shows the final ones at once.
    tap(browser, (640, 100))
    time.sleep(0.3)
    meat_label = label_text(browser, "RunMeatLabel")
    shot = base64.b64decode(browser.call("Page.captureScreenshot", format="png")["data"])
    if shots:
        pathlib.Path(shots).mkdir(parents=True, exist_ok=True)
        (pathlib.Path(shots) / "web-run-summary.png").write_bytes(shot)
    colours, commonest = picture_spread(shot)
    checks.check(colours >= 20 and commonest < 0.9, f"the summary's screenshot is a picture "
                                                    f"({colours} colours)")
    earned = pref(browser, MEAT_KEY) - meat_before
    digits = "".join(c for c in (meat_label or "") if c.isdigit())
    print(f"measure: the summary reads {meat_label!r}; the stored meat grew by {earned}", flush=True)
    checks.check(bites > 0 and earned > 0, f"bites on the prompt earn meat ({bites} bites)")
    checks.check(digits != "" and earned == int(digits),
                 f"the meat the summary shows ({meat_label!r}) is what the save gained ({earned})")
    home = widget_centre(browser, "HomeButton", 10)
    if checks.check(home is not None, "the summary offers the way home"):
        tap(browser, home)
        checks.check(browser.wait_for(scene_is("MenuScene"), 30), "a tap on it goes back to the menu")
        checks.check(pref(browser, MEAT_KEY) == meat_before + earned,
                     "the meat earned is still stored at the menu")


def run(page, shots):
    checks = Checks()
    log = tempfile.NamedTemporaryFile("w+", prefix="brine-serve-", suffix=".log")
    server, url = start_server(page, log)
    # Synthesised input is no user gesture to Chromium's autoplay rule; a player's first tap is.
    browser = Browser(1280, 720, ["--autoplay-policy=no-user-gesture-required"])
    try:
        browser.call("Emulation.setDeviceMetricsOverride", width=1280, height=720,
                     deviceScaleFactor=1, mobile=False)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.call("Page.navigate", url=url)
        if not checks.check(browser.wait_for(scene_is("MenuScene"), 60), "the page reaches the menu"):
            return checks
        wasm = browser.evaluate("performance.getEntriesByType('resource').filter(function(e) {"
                                " return /brine\\.(wasm|data|js)$/.test(e.name); }).map(function(e) {"
                                " return [e.name.split('/').pop(), e.encodedBodySize, e.decodedBodySize]; })")
        sent = sum(entry[1] for entry in wasm) + 0
        print(f"measure: the page's js, wasm and data came as {sent / 1e6:.2f} MB "
              f"({sum(e[2] for e in wasm) / 1e6:.2f} MB unpacked): {wasm}", flush=True)
        checks.check(len(wasm) == 3 and all(e[1] < e[2] for e in wasm),
                     "the browser gets the page's files gzip-compressed")
        check_volumes(browser, checks)
        check_muffle(browser, checks)
        play_whole_run(browser, checks, shots)
    finally:
        page_test.close_all(browser, server, log)
    return checks


def main():
    return page_test.main_of("feature_test", __doc__, run, "folder for the summary's screenshot")


if __name__ == "__main__":
    sys.exit(main())
