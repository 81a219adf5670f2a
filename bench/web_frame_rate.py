#!/usr/bin/env python3
"""The web build's frame rate in a wild run, in headless Chromium with software GL (SwiftShader).

    bench/web_frame_rate.py [--page build/web/src] [--seconds 10] [--runs 1] [--query Q]
                            [--flag=--some-chromium-switch ...]

Loads the page at a 1280x720 viewport (one device pixel per CSS pixel) with the same browser
and flags as tests/web/page_test.py (whose DevTools driver it uses), taps "Wild play", swims in
slow circles on the stick and, after a warm-up, records every displayed frame for the given
seconds: the time between requestAnimationFrame callbacks, whether the engine ran a frame in it,
and the engine's own milliseconds in that frame (the wasm main thread: the game, the GL calls
into WebGL and their JavaScript glue). Beside it, the CPU time each of Chromium's processes
spent over the same seconds, per frame: the renderer (the page's main thread, its compositor),
the GPU process (WebGL's commands drawn by SwiftShader, on its own threads, and the page
composited) and the rest. The machine's load average, before and after, goes with every figure:
the machine is shared, and software GL competes with whatever else runs.

--query timegpu=1 adds each frame's wait for the GPU process to draw it; --gl-calls counts the
page's WebGL calls per frame, and --skip-draws WORD leaves out one program's draws (README,
Benchmarks).
"""
import argparse
import json
import math
import os
import pathlib
import re
import statistics
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests/web"))
import page_test  # noqa: E402  (the page's DevTools driver and helpers)

# Records each animation frame the page gets: its timestamp, the engine's frame counter, the
# engine's milliseconds in its last frame and (with ?timegpu=1) that frame's wait for the GPU
# process, as the page's own state tells them.
RECORDER = """
(function() {
  window.brineFrameLog = [];
  function tick(at) {
    var page = Module.brine;
    window.brineFrameLog.push([at, page.frames, page.frameEngineMs || 0, page.frameGpuMs || 0]);
    if (window.brineFrameLog.length < 100000) requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);
  return true;
})()
"""

# What draws WebGL in this browser, as a page sees it.
GL_NAME = """
(function() {
  var gl = document.createElement('canvas').getContext('webgl2');
  if (!gl) return 'no WebGL 2';
  var names = gl.getExtension('WEBGL_debug_renderer_info');
  return names ? gl.getParameter(names.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
})()
"""

# With --gl-calls: counts every WebGL 2 call the page makes, by name (it slows the page, so the
# frame times of such a run are not the page's). With --skip-draws WORD too: the draws of every
# program whose shaders' source contains WORD are left out, to see what that pass costs.
GL_CALL_COUNTER = """
(function(skipWord) {
  window.brineGlCalls = {};
  var proto = WebGL2RenderingContext.prototype;
  var sources = new Map(), programs = new Map(), skipped = new WeakSet(), current = null;
  var original = {};
  Object.getOwnPropertyNames(proto).forEach(function(name) {
    var property = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof property.value != 'function' || name == 'constructor') return;
    original[name] = property.value;
    proto[name] = function() {
      window.brineGlCalls[name] = (window.brineGlCalls[name] || 0) + 1;
      return original[name].apply(this, arguments);
    };
  });
  var wrap = function(name, before) {
    var counted = proto[name];
    proto[name] = function() {
      if (before.apply(this, arguments) === false) return;
      return counted.apply(this, arguments);
    };
  };
  wrap('shaderSource', function(shader, text) { sources.set(shader, text); });
  wrap('attachShader', function(program, shader) {
    programs.set(program, (programs.get(program) || '') + sources.get(shader));
  });
  wrap('linkProgram', function(program) {
    if (skipWord && programs.get(program).indexOf(skipWord) >= 0) skipped.add(program);
  });
  wrap('useProgram', function(program) { current = program; });
  var add = function(name, count) {
    window.brineGlCalls[name] = (window.brineGlCalls[name] || 0) + count;
  };
  ['drawElements', 'drawArrays', 'drawElementsInstanced', 'drawArraysInstanced'].forEach(
      function(name) {
        wrap(name, function(mode, firstOrCount, count) {
          if (current && skipped.has(current)) {
            add('skipped ' + name, 1);
            return false;
          }
          // The vertices a draw runs its vertex shader on, at most (indices may repeat).
          add('(vertices drawn)', name.indexOf('Elements') >= 0 ? firstOrCount : count);
        });
      });
})(SKIP_WORD);
"""

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def process_tree(root_pid):
    """{(pid, thread id): (process kind, thread name, cpu seconds)} of every thread of root_pid
    and the processes under it."""
    parents, kinds = {}, {}
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
            # Chromium rewrites its processes' titles: the arguments may come joined by spaces.
            command = (entry / "cmdline").read_bytes().replace(b"\0", b" ").split()
        except OSError:
            continue
        parents[int(entry.name)] = int(stat[stat.rindex(")") + 2:].split()[1])
        kind = "browser"
        for argument in command:
            if argument.startswith(b"--type="):
                kind = argument[7:].decode()
            elif argument.startswith(b"--utility-sub-type="):
                kind = argument.decode().split(".")[-1]
        kinds[int(entry.name)] = kind
    pids, frontier = set(), {root_pid}
    while frontier:
        pids |= frontier
        frontier = {pid for pid, parent in parents.items() if parent in frontier} - pids
    threads = {}
    for pid in pids & set(kinds):
        for task in pathlib.Path(f"/proc/{pid}/task").glob("*"):
            try:
                stat = (task / "stat").read_text()
            except OSError:
                continue
            name = stat[stat.index("(") + 1:stat.rindex(")")]
            fields = stat[stat.rindex(")") + 2:].split()
            cpu = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
            threads[(pid, int(task.name))] = (kinds[pid], name, cpu)
    return threads


def cpu_spent(before, after, key):
    """CPU seconds between the two snapshots, summed by key(process kind, thread name)."""
    spent = {}
    for thread, (kind, name, cpu) in after.items():
        group = key(kind, name)
        spent[group] = spent.get(group, 0.0) + cpu - before.get(thread, (kind, name, 0.0))[2]
    return spent


def thread_group(kind, name):
    # Numbered pools (SwiftShader's workers, thread pools) count as one.
    return f"{kind}/{re.sub('[0-9]+', 'N', name)}"


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def circle_swim(browser, stick, seconds, radius=70.0, period=8.0):
    """Holds a finger on the stick, pushed round a circle, for the given seconds."""
    x, y = stick
    browser.touch("touchStart", [(x, y)])
    browser.touch("touchMove", [(x, y - radius)])
    end = time.monotonic() + seconds
    started = time.monotonic()
    while time.monotonic() < end:
        angle = 2 * math.pi * (time.monotonic() - started) / period
        browser.touch("touchMove", [(x + radius * math.sin(angle), y - radius * math.cos(angle))])
        time.sleep(0.1)
    browser.touch("touchEnd", [])


def measure(args, run_index):
    log = tempfile.NamedTemporaryFile("w+", prefix="brine-serve-", suffix=".log")
    server, url = page_test.start_server(args.page, log)
    width, height = (int(n) for n in args.size.split("x"))
    browser = page_test.Browser(width, height, flags=args.flag)
    try:
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     deviceScaleFactor=args.device_scale, mobile=False)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        if args.gl_calls:
            browser.call("Page.enable")
            browser.call("Page.addScriptToEvaluateOnNewDocument",
                         source=GL_CALL_COUNTER.replace("SKIP_WORD", json.dumps(args.skip_draws)))
        browser.call("Page.navigate", url=url + ("?" + args.query if args.query else ""))
        if not browser.wait_for(page_test.scene_is("MenuScene"), 60):
            raise SystemExit("web_frame_rate: the page did not reach the menu")
        wild = page_test.widget_centre(browser, "WildPlayButton", 20)
        if wild is None:
            raise SystemExit("web_frame_rate: no \"Wild play\" on the menu")
        browser.touch("touchStart", [wild])
        time.sleep(0.1)
        browser.touch("touchEnd", [])
        if not browser.wait_for(page_test.scene_is("GamePlayScene"), 30):
            raise SystemExit("web_frame_rate: the tap on \"Wild play\" started no run")
        stick = page_test.widget_centre(browser, "Joystick", 20)
        if stick is None:
            raise SystemExit("web_frame_rate: the run shows no stick")
        size = browser.evaluate("[Module.canvas.width, Module.canvas.height, "
                                "window.devicePixelRatio]")
        if run_index == 1:
            print("GL: " + browser.evaluate(GL_NAME), flush=True)
        circle_swim(browser, stick, args.warmup)
        load_before = os.getloadavg()
        cpu_before = process_tree(browser.process.pid)
        browser.evaluate(RECORDER)
        calls_before = browser.evaluate("window.brineGlCalls || {}")
        circle_swim(browser, stick, args.seconds)
        frames = browser.evaluate("window.brineFrameLog")
        calls_after = browser.evaluate("window.brineGlCalls || {}")
        cpu_after = process_tree(browser.process.pid)
        load_after = os.getloadavg()
        scene = browser.evaluate("Module.brine.scene")
    finally:
        browser.close()
        server.terminate()
        server.wait()
        log.close()
    cpu = (cpu_spent(cpu_before, cpu_after, lambda kind, name: kind),
           cpu_spent(cpu_before, cpu_after, thread_group))
    calls = {name: count - calls_before.get(name, 0) for name, count in calls_after.items()}
    return report(run_index, frames, cpu, calls, size, load_before, load_after, scene)


def report(run_index, frames, cpu, calls, size, load_before, load_after, scene):
    gaps = [b[0] - a[0] for a, b in zip(frames, frames[1:])]
    ran = [b[1] - a[1] for a, b in zip(frames, frames[1:])]
    engine_ms = [f[2] for a, f in zip(frames, frames[1:]) if f[1] != a[1]]
    gpu_ms = [f[3] for a, f in zip(frames, frames[1:]) if f[1] != a[1]]
    elapsed = (frames[-1][0] - frames[0][0]) / 1000.0
    engine_frames = frames[-1][1] - frames[0][1]
    median, slow = statistics.median(gaps), percentile(gaps, 0.9)
    print(f"run {run_index}: canvas {size[0]}x{size[1]} at {size[2]} device px per CSS px, "
          f"scene {scene}, {len(gaps)} animation frames in {elapsed:.1f} s "
          f"({sum(1 for r in ran if r == 0)} without an engine frame)")
    print(f"  frame time: median {median:.1f} ms ({1000 / median:.1f} fps), 90th percentile "
          f"{slow:.1f} ms (10th-percentile rate {1000 / slow:.1f} fps); "
          f"{engine_frames / elapsed:.1f} engine frames per second on average, "
          f"{sum(1 for g in gaps if g > 50.0)} frames over 50 ms")
    print(f"  engine (wasm main thread) per frame: median {statistics.median(engine_ms):.2f} ms, "
          f"90th percentile {percentile(engine_ms, 0.9):.2f} ms, slowest {max(engine_ms):.1f} ms")
    if any(gpu_ms):
        print(f"  then waiting for the GPU process to finish the frame (timegpu=1): median "
              f"{statistics.median(gpu_ms):.2f} ms, 90th percentile {percentile(gpu_ms, 0.9):.2f} ms")
    by_process, by_thread = ({group: 1000.0 * seconds / max(1, engine_frames)
                              for group, seconds in spent.items()} for spent in cpu)
    print(f"  CPU per frame: whole browser {sum(by_process.values()):.1f} ms; by process " +
          listing(by_process, 0.05) + "; busiest threads " + listing(by_thread, 0.5, 8))
    if calls:
        per_frame = {name: count / max(1, engine_frames) for name, count in calls.items()}
        vertices = per_frame.pop("(vertices drawn)", 0.0)
        print(f"  WebGL calls per frame: {sum(per_frame.values()):.0f}, drawing {vertices:.0f} "
              "vertices (indices); " + listing(per_frame, 0.01, unit=""))
    print(f"  machine: {os.cpu_count()} cores, load average {load_before[0]:.1f} before, "
          f"{load_after[0]:.1f} after", flush=True)
    return 1000 / median, 1000 / slow, load_before[0], load_after[0]


def listing(figures, smallest, most=None, unit=" ms"):
    ordered = sorted(figures.items(), key=lambda item: -item[1])[:most]
    return ", ".join(f"{name} {figure:.1f}{unit}" for name, figure in ordered if figure >= smallest)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", default=str(page_test.ROOT / "build/web/src"))
    parser.add_argument("--size", default="1280x720", help="the viewport in CSS pixels")
    parser.add_argument("--device-scale", type=float, default=1.0,
                        help="device pixels per CSS pixel")
    parser.add_argument("--seconds", type=float, default=10.0, help="measured seconds a run")
    parser.add_argument("--warmup", type=float, default=4.0, help="seconds swum before measuring")
    parser.add_argument("--runs", type=int, default=1, help="browsers started one after another")
    parser.add_argument("--query", default="", help="the page's query string, without the '?'")
    parser.add_argument("--flag", action="append", default=[],
                        help="one more Chromium switch (repeatable), e.g. --flag=--disable-gpu-vsync")
    parser.add_argument("--gl-calls", action="store_true",
                        help="count the page's WebGL calls per frame (slows it down)")
    parser.add_argument("--skip-draws", default="", metavar="WORD",
                        help="with --gl-calls, leave out the draws of the programs whose shader "
                             "source contains WORD (a uniform's name, say)")
    args = parser.parse_args()
    if not (pathlib.Path(args.page) / "brine.html").is_file():
        print(f"web_frame_rate: no web build in {args.page} (scripts/build-web)")
        return 1
    results = [measure(args, i + 1) for i in range(args.runs)]
    if len(results) > 1:
        print("runs: median fps " + ", ".join(f"{r[0]:.1f}" for r in results) +
              "; 10th-percentile fps " + ", ".join(f"{r[1]:.1f}" for r in results) +
              "; load " + ", ".join(f"{r[2]:.0f}-{r[3]:.0f}" for r in results))
    return 0


if __name__ == "__main__":
    sys.exit(main())
