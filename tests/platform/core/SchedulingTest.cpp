/*
 * Checks how the engine runs coroutine sequences and operations called by name, on a clock the
 * tests step themselves. Components register methods under names, which Invoke, SendMessage and
 * CallMethod look up; StartCoroutine runs a sequence to its first wait, and later frames resume
 * it. Within a frame, sequences resume first, then due operations run by due time and scheduling
 * order. Calls journal entries such as ring@15, so an expected list fixes both order and frame.
 * Ordinary steps last 1/60 s, while RunFrame takes a length in seconds and can pack several due
 * times into one frame.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Journal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "support/AssertCatcher.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::Coroutine;
using engine::GameObject;
using engine::NextFrame;
using engine::Time;
using engine::WaitForSeconds;
using Lines = std::vector<std::string>;

class SchedulingTest : public EngineFixture {
 protected:
  // Expected journals are compared whole, so each test has to start with an empty one.
  SchedulingTest() { Journal().clear(); }
};

// Names its sequences and operations like a game component would.
class Timer : public engine::Component {
 public:
  // The strings are the names other code must use to reach these methods. A name that is not
  // registered here is refused by Invoke and reported when sent as a message.
  Timer() {
    RegisterMethod("Tick", &Timer::Tick);
    RegisterMethod("Ring", &Timer::Ring);
    RegisterMethod("SetLabel", &Timer::SetLabel);
    RegisterMethod("AddPoints", &Timer::AddPoints);
  }
  void Tick() { ++ticks; }
  void Ring() { Journal().push_back("ring@" + std::to_string(Time::frameCount())); }
  void SetLabel(const std::string& text) { label = text; }
  void AddPoints(int points) { score += points; }

  // The tag is taken by value because the coroutine keeps its own copy of it across the wait; a
  // reference could outlive the caller's temporary string.
  Coroutine Wait(float seconds, std::string tag) {
    co_await WaitForSeconds{seconds};
    Journal().push_back(tag + "@" + std::to_string(Time::frameCount()));
  }
  // Counts before it waits, so the start itself adds one: after three frames the total is 4.
  Coroutine Counting() {
    for (;;) {
      ++frames;
      co_await NextFrame{};
    }
  }
  // Resumes in the same frame in which the awaited sequence ends, without losing a frame in
  // between.
  Coroutine Outer() {
    Journal().push_back("outer.begin");
    co_await Wait(0.1f, "inner");
    Journal().push_back("outer.end@" + std::to_string(Time::frameCount()));
  }

  int ticks = 0;
  int frames = 0;
  int score = 0;
  std::string label;
};

TEST_F(SchedulingTest, WaitForSecondsResumesInTheFirstFrameThatReachesTheTime) {
  auto* timer = GameObject::Create("T")->AddComponent<Timer>();
  timer->StartCoroutine("wait", timer->Wait(0.5f, "half"));
  timer->StartCoroutine("zero", timer->Wait(0.0f, "zero"));
  StepSeconds(1.0);
  // 0.5 s is frame 30 at 1/60 s; a zero wait still gives up the current frame.
  EXPECT_EQ(Journal(), (Lines{"zero@1", "half@30"}));
}

TEST_F(SchedulingTest, StartCoroutineRunsAtOnceAndAwaitingASequenceRunsItToItsEnd) {
  auto* timer = GameObject::Create("T")->AddComponent<Timer>();
  timer->StartCoroutine("outer", timer->Outer());
  // No frame has run yet, so this entry comes from StartCoroutine itself, which returns at the
  // first wait inside the inner sequence.
  EXPECT_EQ(Journal(), (Lines{"outer.begin"}));
  EXPECT_TRUE(timer->IsCoroutineRunning("outer"));
  StepSeconds(0.2);
  // 0.1 s at 1/60 s a frame is frame 6, for the inner end and the outer one alike.
  EXPECT_EQ(Journal(), (Lines{"outer.begin", "inner@6", "outer.end@6"}));
  EXPECT_FALSE(timer->IsCoroutineRunning("outer"));
}

TEST_F(SchedulingTest, StopCoroutineStopsEverySequenceOfThatNameOnly) {
  auto* timer = GameObject::Create("T")->AddComponent<Timer>();
  timer->StartCoroutine("beep", timer->Wait(0.1f, "beep1"));
  timer->StartCoroutine("beep", timer->Wait(0.2f, "beep2"));
  timer->StartCoroutine("other", timer->Wait(0.1f, "other"));
  // Several sequences may share a name, and one call ends them all. Only "other" is left to
  // finish, at 0.1 s or frame 6.
  timer->StopCoroutine("beep");
  StepSeconds(0.5);
  EXPECT_EQ(Journal(), (Lines{"other@6"}));
}

TEST_F(SchedulingTest, StoppingAnOuterSequenceAlsoEndsTheOneItAwaits) {
  auto* timer = GameObject::Create("T")->AddComponent<Timer>();
  timer->StartCoroutine("outer", timer->Outer());
  Step();
  timer->StopAllCoroutines();
  StepSeconds(0.5);
  EXPECT_EQ(Journal(), (Lines{"outer.begin"}));
  // The count would stay above zero if the inner wait were left behind without its outer sequence.
  EXPECT_EQ(engine().scheduler().runningCount(), 0);
}

TEST_F(SchedulingTest, InvokeAndInvokeRepeatingRunOnGameTimeUntilCancelled) {
  auto* timer = GameObject::Create("T")->AddComponent<Timer>();
  // 0.25 s falls on frame 15.
  timer->Invoke("Ring", 0.25f);
  timer->InvokeRepeating("Tick", 0.0f, 0.1f);
  EXPECT_TRUE(timer->IsInvoking("Ring"));
  StepSeconds(1.0);
  EXPECT_EQ(Journal(), (Lines{"ring@15"}));
  EXPECT_FALSE(timer->IsInvoking("Ring")) << "a one-shot is done once called";
  // Calls at 0, 0.1, ... 1.0.
  EXPECT_EQ(timer->ticks, 11);
  timer->CancelInvoke("Tick");
  // Without a name, IsInvoking asks about any pending operation of this component.
  EXPECT_FALSE(timer->IsInvoking());
  StepSeconds(1.0);
  EXPECT_EQ(timer->ticks, 11);
}

TEST_F(SchedulingTest, RepeatingOperationCatchesUpWithinALongFrame) {
  auto* timer = GameObject::Create("T")->AddComponent<Timer>();
  timer->InvokeRepeating("Tick", 0.05f, 0.05f);
  // The due times 0.05, 0.10 and so on up to 0.30 all fall inside this one frame, which makes 6
  // calls.
  engine().RunFrame(0.3);
  EXPECT_EQ(timer->ticks, 6);
}

// Journals each named operation as "object.method@frame" and lets a test act inside the call.
class Recorder : public engine::Component {
 public:
  Recorder() {
    RegisterMethod("A", &Recorder::A);
    RegisterMethod("B", &Recorder::B);
    RegisterMethod("C", &Recorder::C);
  }
  void A() { Record("A"); }
  void B() { Record("B"); }
  void C() { Record("C"); }
  // Schedules from within a sequence rather than from within an operation, which decides whether a
  // zero delay still runs in the same frame.
  Coroutine InvokeNextFrame(std::string method) {
    co_await NextFrame{};
    Invoke(method, 0.0f);
  }

  // Runs after the call has been journaled, while the scheduler is still in its pass, so a test
  // can cancel or schedule operations at that point.
  std::function<void(const std::string&)> onCall;

 private:
  void Record(const std::string& method) {
    Journal().push_back(gameObject()->name() + "." + method + "@" +
                        std::to_string(Time::frameCount()));
    if (onCall) onCall(method);
  }
};

TEST_F(SchedulingTest, DueOperationsRunByDueTimeThenSchedulingOrderAndCatchUpInTheirTurn) {
  auto* p = GameObject::Create("P")->AddComponent<Recorder>();
  auto* q = GameObject::Create("Q")->AddComponent<Recorder>();
  // Q.A is due at 0 and goes first. P.A is due at 0.05 and, when its turn comes, also makes its
  // calls for 0.15 and 0.25, ahead of Q.B and P.C, due at 0.1. Those two tie, so the one scheduled
  // first runs first.
  p->InvokeRepeating("A", 0.05f, 0.1f);
  q->Invoke("B", 0.1f);
  p->Invoke("C", 0.1f);
  q->Invoke("A", 0.0f);
  engine().RunFrame(0.3);
  EXPECT_EQ(Journal(), (Lines{"Q.A@1", "P.A@1", "P.A@1", "P.A@1", "Q.B@1", "P.C@1"}));
}

TEST_F(SchedulingTest, OperationsScheduledDuringTheFramesPassWaitUnlessASequenceScheduledThem) {
  auto* p = GameObject::Create("P")->AddComponent<Recorder>();
  p->onCall = [p](const std::string& method) {
    // B has no delay, yet it is scheduled during the pass and so has to wait for frame 2. C is
    // scheduled by the sequence before the pass of frame 1 and still runs in it.
    if (method == "A") p->Invoke("B", 0.0f);
  };
  p->Invoke("A", 0.0f);
  // Sequences resume before the operations of the same frame are run.
  p->StartCoroutine("later", p->InvokeNextFrame("C"));
  Step(2);
  EXPECT_EQ(Journal(), (Lines{"P.A@1", "P.C@1", "P.B@2"}));
}

TEST_F(SchedulingTest, CancellingDuringThePassStopsOperationsThatHaveNotRunYet) {
  auto* p = GameObject::Create("P")->AddComponent<Recorder>();
  auto* q = GameObject::Create("Q")->AddComponent<Recorder>();
  // A and B are both due at 0.1, but A was scheduled first, so it runs in time to cancel B within
  // the same pass.
  p->onCall = [q](const std::string&) { q->CancelInvoke("B"); };
  // Re-arming under the same name in its own call ends the catching up of the old schedule.
  q->onCall = [q](const std::string& method) {
    if (method != "C") return;
    q->CancelInvoke("C");
    q->InvokeRepeating("C", 0.0f, 0.05f);
  };
  q->InvokeRepeating("C", 0.0f, 0.05f);
  p->Invoke("A", 0.1f);
  q->Invoke("B", 0.1f);
  // Left alone, C would run seven times in this frame, from 0 to 0.3. Its first call replaces the
  // schedule, and the new one waits for the next pass, hence one Q.C in each frame.
  engine().RunFrame(0.3);
  Step();
  EXPECT_EQ(Journal(), (Lines{"Q.C@1", "P.A@1", "Q.C@2"}));
  EXPECT_FALSE(q->IsInvoking("B"));
  EXPECT_TRUE(q->IsInvoking("C"));
}

TEST_F(SchedulingTest, CancellingTouchesOnlyItsOwnersOperations) {
  auto* p = GameObject::Create("P")->AddComponent<Recorder>();
  auto* q = GameObject::Create("Q")->AddComponent<Recorder>();
  // Enough cancelled operations that the schedule gets rid of them before they come up.
  for (int i = 0; i < 200; ++i) p->Invoke(i % 2 ? "A" : "B", 0.5f + 0.01f * i);
  q->Invoke("A", 0.2f);
  q->Invoke("B", 0.1f);
  // Removes the 100 entries with odd i. The 100 B entries of p stay, and so does q's operation of
  // the same name.
  p->CancelInvoke("A");
  EXPECT_TRUE(p->IsInvoking("B"));
  EXPECT_TRUE(q->IsInvoking("A"));
  p->CancelInvoke();
  EXPECT_FALSE(p->IsInvoking());
  // Comparisons with NaN are false, so such an entry must neither come due nor upset the order of
  // the others. It stays pending until it is cancelled.
  q->Invoke("C", std::numeric_limits<float>::quiet_NaN());
  // Cancelling everything does not bar the component from scheduling again; 0.15 s is frame 9,
  // between q's frames 6 and 12.
  p->Invoke("C", 0.15f);
  StepSeconds(3.0);
  EXPECT_EQ(Journal(), (Lines{"Q.B@6", "P.C@9", "Q.A@12"}));
  EXPECT_TRUE(q->IsInvoking("C")) << "a due time that is not a number never comes";
  q->CancelInvoke("C");
  EXPECT_FALSE(q->IsInvoking());
}

TEST_F(SchedulingTest, TimeScaleZeroFreezesSequencesAndOperationsWhileRealTimeRuns) {
  auto* timer = GameObject::Create("T")->AddComponent<Timer>();
  timer->StartCoroutine("count", timer->Counting());
  timer->StartCoroutine("wait", timer->Wait(0.5f, "wait"));
  timer->InvokeRepeating("Tick", 0.1f, 0.1f);
  StepSeconds(0.25);
  int framesBefore = timer->frames;
  int ticksBefore = timer->ticks;
  // StepSeconds goes on running frames, so real time reaches 0.25 + 5 = 5.25 s while game time
  // stands at 0.25 s. Even a sequence that waits just for the next frame is held.
  Time::SetTimeScale(0.0f);
  StepSeconds(5.0);
  EXPECT_EQ(timer->frames, framesBefore);
  EXPECT_EQ(timer->ticks, ticksBefore);
  EXPECT_TRUE(Journal().empty());
  EXPECT_NEAR(Time::realtimeSinceStartup(), 5.25f, 0.02f);
  EXPECT_NEAR(Time::time(), 0.25f, 0.02f);
  Time::SetTimeScale(1.0f);
  // Game time goes on from 0.25 to 0.55 s, past the 0.5 s the wait needs; the frozen 5 s did not
  // count towards it.
  StepSeconds(0.3);
  EXPECT_GT(timer->frames, framesBefore);
  EXPECT_EQ(Journal().size(), 1u) << "the wait ends 0.5 s of game time after it began";
}

TEST_F(SchedulingTest, DeactivationStopsSequencesButNotNamedOperations) {
  GameObject* object = GameObject::Create("T");
  auto* timer = object->AddComponent<Timer>();
  timer->StartCoroutine("count", timer->Counting());
  timer->InvokeRepeating("Tick", 0.1f, 0.1f);
  // Ends the sequence at once, without a frame in between. The repeating operation goes on and is
  // called at 0.1 to 0.5, five times in 0.55 s.
  object->SetActive(false);
  EXPECT_FALSE(timer->IsCoroutineRunning("count"));
  int framesBefore = timer->frames;
  StepSeconds(0.55);
  EXPECT_EQ(timer->frames, framesBefore);
  EXPECT_EQ(timer->ticks, 5);
  // Starting a sequence on an inactive object is refused with a log line, not put off until the
  // object is active again.
  timer->StartCoroutine("late", timer->Wait(0.0f, "late"));
  EXPECT_TRUE(engine::Log::CapturedContains("inactive"));
  EXPECT_FALSE(timer->IsCoroutineRunning("late"));
}

TEST_F(SchedulingTest, DisabledComponentKeepsItsScheduleAndReceivesMessages) {
  GameObject* object = GameObject::Create("T");
  auto* timer = object->AddComponent<Timer>();
  timer->StartCoroutine("count", timer->Counting());
  timer->InvokeRepeating("Tick", 0.1f, 0.1f);
  // Disabling the component is weaker than deactivating its object: the sequence goes on as well,
  // about 33 frames in 0.55 s plus the count made at the start.
  timer->SetEnabled(false);
  StepSeconds(0.55);
  EXPECT_EQ(timer->ticks, 5);
  EXPECT_GT(timer->frames, 30);
  object->SendMessage("AddPoints", 3);
  EXPECT_EQ(timer->score, 3);
}

TEST_F(SchedulingTest, DestroyCancelsSequencesAndOperations) {
  GameObject* object = GameObject::Create("T");
  auto* timer = object->AddComponent<Timer>();
  timer->StartCoroutine("wait", timer->Wait(0.2f, "wait"));
  timer->Invoke("Ring", 0.2f);
  // Both entries are due at 0.2 s, or frame 12, so they are still pending when the object is
  // destroyed.
  engine::Object::Destroy(object);
  StepSeconds(0.5);
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(engine().scheduler().runningCount(), 0);
}

TEST_F(SchedulingTest, MessagesPassArgumentsAndReportMismatches) {
  GameObject* object = GameObject::Create("T");
  auto* timer = object->AddComponent<Timer>();
  struct Case {
    const char* what;
    std::string method;
    std::any arg;
    bool isCalled;
  };
  // A std::any keeps the exact type it was given, so a text literal arrives as const char* and
  // still has to fit a string parameter, whereas 1.5f is not narrowed to int.
  const Case cases[] = {
      {"int to int", "AddPoints", 2, true},
      {"string to const string&", "SetLabel", std::string("hi"), true},
      {"text literal to string", "SetLabel", "lit", true},
      {"float to int is refused", "AddPoints", 1.5f, false},
      {"nothing to a one-argument method", "AddPoints", std::any(), false},
      {"an argument to a method without one is ignored", "Tick", 7, true},
      {"unknown name", "Missing", std::any(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Log::ClearCaptured();
    // A mismatch is the sender's fault: an assertion, logged.
    AssertCatcher caught;
    EXPECT_EQ(timer->CallMethod(c.method, c.arg), c.isCalled);
    EXPECT_EQ(engine::Log::Captured().empty(), c.isCalled);
    // The catcher is made anew in each round, so a failure is counted for its own case only.
    EXPECT_EQ(caught.failures(), c.isCalled ? 0 : 1);
  }
  // The refused calls left no trace: the score comes from the one int case, and the label from the
  // last text sent.
  EXPECT_EQ(timer->score, 2);
  EXPECT_EQ(timer->label, "lit");
  EXPECT_EQ(timer->ticks, 1);
}

TEST_F(SchedulingTest, SendMessageReachesEveryReceiverAndLogsWhenNoneListens) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  auto* first = parent->AddComponent<Timer>();
  auto* second = parent->AddComponent<Timer>();
  auto* below = child->AddComponent<Timer>();
  // Reaches both Timers on the parent but not the one on the child, hence 2. BroadcastMessage
  // below goes down to the child too.
  parent->SendMessage("Tick");
  EXPECT_EQ(first->ticks + second->ticks + below->ticks, 2);
  parent->BroadcastMessage("Tick");
  EXPECT_EQ(below->ticks, 1);
  engine::Log::ClearCaptured();
  // With this option a message that nobody takes is neither logged nor counted as a fault.
  parent->SendMessage("Nobody", {}, engine::SendMessageOptions::kDontRequireReceiver);
  EXPECT_TRUE(engine::Log::Captured().empty());
  // An inactive receiver is a state of play: a log line, no fault.
  child->SetActive(false);
  child->SendMessage("Tick");
  EXPECT_TRUE(engine::Log::CapturedContains("has no receiver"));
  // A name nobody registered is a typo of the sender's, caught; so is one scheduled by name, which
  // is refused up front.
  AssertCatcher caught;
  parent->SendMessage("Nobody");
  EXPECT_TRUE(engine::Log::CapturedContains("Nobody"));
  first->Invoke("Nobody", 0.1f);
  EXPECT_FALSE(first->IsInvoking());
  // One failure comes from the message and one from the refused Invoke, which also leaves nothing
  // pending.
  EXPECT_EQ(caught.failures(), 2);
}

TEST_F(SchedulingTest, ExceptionInASequenceEndsOnlyThatSequence) {
  // Throws after its first wait, so the exception comes up while a frame resumes the sequence and
  // not inside StartCoroutine.
  struct Fragile : engine::Component {
    Coroutine Fail() {
      co_await NextFrame{};
      throw std::runtime_error("sequence broke");
    }
  };
  auto* fragile = GameObject::Create("F")->AddComponent<Fragile>();
  auto* timer = GameObject::Create("T")->AddComponent<Timer>();
  fragile->StartCoroutine("fail", fragile->Fail());
  timer->StartCoroutine("count", timer->Counting());
  Step(3);
  EXPECT_TRUE(engine::Log::CapturedContains("sequence broke"));
  EXPECT_FALSE(fragile->IsCoroutineRunning("fail"));
  // One count at the start and one in each of the 3 frames: the other component's sequence missed
  // no turn, not even in the frame with the exception.
  EXPECT_EQ(timer->frames, 4);
}

}  // namespace
}  // namespace engine_test
