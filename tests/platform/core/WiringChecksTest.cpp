/*
 * Checks the guards that report wiring mistakes early: failed assertions, required fields left
 * unset by a scene's builder, and method names that were never registered. Two small components
 * supply the mistakes; one declares its required fields, the other registers a misspelled method
 * name. Most tests hold an AssertCatcher, so failures are counted and the test goes on to read the
 * captured log. The death tests make assertions fatal instead and expect the program to end with
 * the right message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/RequiredFieldAudit.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "support/AssertCatcher.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::GameObject;

class WiringChecksTest : public EngineFixture {};

// A component with the kinds of field a builder wires by hand.
class Gauge : public engine::Component {
 public:
  static constexpr const char* kRefill = "Refill";
  static constexpr const char* kDrain = "Drain";

  // Registers the method under the same constant that is then required, so the two cannot drift
  // apart. kDrain is left unregistered, which gives the last test a constant that resolves to
  // nothing.
  Gauge() {
    RegisterMethod(kRefill, &Gauge::Refill);
    RequireMethods({kRefill});
  }
  void Refill() { ++refills; }

  engine::Ref<engine::Transform> needle;
  std::vector<engine::Ref<GameObject>> marks;
  // Optional: not declared.
  engine::Ref<GameObject> glow;
  int refills = 0;

 protected:
  // Hands the audit each field with the name it should print, so a report can read
  // \"Gauge.needle\". A field not named here is never reported.
  void DeclareRequiredFields(engine::RequiredFields& fields) const override {
    fields.Require("needle", needle);
    fields.Require("marks", marks);
  }
};

// Schedules a name it never registered, as a typo in a registration would leave it.
class MisnamedGauge : public engine::Component {
 public:
  // Registers one spelling and requires another, so adding this component fails one assertion.
  MisnamedGauge() {
    RegisterMethod("Refil", &MisnamedGauge::Refill);
    RequireMethods({Gauge::kRefill});
  }
  void Refill() {}
};

TEST_F(WiringChecksTest, AFailedAssertionLogsWhereAndWhyAndIsFalseWhenNotFatal) {
  AssertCatcher caught;
  // Starts from an empty log, so that the single line expected below can only come from the failed
  // assertion; the one that passes must add nothing.
  engine::Log::ClearCaptured();
  const int* missing = nullptr;
  EXPECT_TRUE(BRINE_ASSERT(caught.failures() == 0, "never shown"));
  EXPECT_FALSE(BRINE_ASSERT(missing, "the gauge has no needle"));
  EXPECT_EQ(caught.failures(), 1);
  // Stops here when the log is empty, because front() on an empty list is undefined.
  ASSERT_EQ(engine::Log::Captured().size(), 1u);
  const std::string& line = engine::Log::Captured().front();
  EXPECT_NE(line.find("WiringChecksTest.cpp:"), std::string::npos) << line;
  EXPECT_NE(line.find("'missing'"), std::string::npos) << line;
  EXPECT_NE(line.find("the gauge has no needle"), std::string::npos) << line;
}

TEST(WiringChecksDeathTest, AFailedAssertionEndsATestProgram) {
  // In this style the child process runs the test program again from its start, up to the expected
  // death, instead of going on from a fork that may have lost other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  engine::Assert::SetFatal(true);
  EXPECT_DEATH(BRINE_ASSERT(1 + 1 == 3, "arithmetic broke"), "arithmetic broke");
}

TEST_F(WiringChecksTest, ABuilderThatForgetsRequiredFieldsIsReportedFieldByField) {
  AssertCatcher caught;
  Gauge* gauge = nullptr;
  LoadScene("Dashboard", [&] {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* dial = GameObject::Create("Dial");
    dial->transform()->SetParent(panel->transform());
    // Inactive objects are wired too, and checked.
    dial->SetActive(false);
    gauge = dial->AddComponent<Gauge>();
    gauge->marks.push_back(nullptr);
  });
  // One component with two unset fields counts as one failure, while the log still names each
  // field.
  EXPECT_EQ(caught.failures(), 1);
  EXPECT_TRUE(engine::Log::CapturedContains(
      "Scene 'Dashboard' was built with a required field unset: 'Panel/Dial': "
      "engine_test::(anonymous namespace)::Gauge.needle is not set"));
  // A list with a null entry is as unwired as an empty one.
  EXPECT_TRUE(engine::Log::CapturedContains("Gauge.marks is not set"));
  EXPECT_FALSE(engine::Log::CapturedContains("glow"));
}

TEST_F(WiringChecksTest, AFullyWiredBuilderPassesAndTheCheckRunsBeforeAwake) {
  AssertCatcher caught;
  std::vector<engine::MissingField> seenAtBuild;
  LoadScene("Dashboard", [&] {
    auto* gauge = GameObject::Create("Dial")->AddComponent<Gauge>();
    // Run by hand before the wiring, the audit finds both fields unset. The scene load then
    // reports nothing, which shows that it checks after the builder has returned and not as
    // components are added.
    seenAtBuild = engine::RequiredFieldAudit::Run(*gauge);
    gauge->needle = gauge->transform();
    gauge->marks.push_back(GameObject::Create("Mark"));
  });
  EXPECT_EQ(seenAtBuild.size(), 2u);
  EXPECT_EQ(caught.failures(), 0);
  EXPECT_FALSE(engine::Log::CapturedContains("required field"));
}

TEST(WiringChecksDeathTest, ABuilderThatForgetsARequiredFieldFailsItsSceneTest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        engine::Assert::SetFatal(true);
        engine::Engine engine;
        engine::SceneManager::RegisterScene("Dashboard",
                                            [] { GameObject::Create("Dial")->AddComponent<Gauge>(); });
        engine.LoadSceneNow("Dashboard");
      },
      "Dashboard' was built with 2 required field");
}

TEST_F(WiringChecksTest, AMisspelledMethodNameIsCaughtWhereverItIsUsed) {
  auto* gauge = GameObject::Create("Dial")->AddComponent<Gauge>();
  AssertCatcher caught;
  GameObject::Create("Other")->AddComponent<MisnamedGauge>();
  // One failure comes from adding the component. The four uses of unregistered names below bring
  // the count to 5.
  EXPECT_EQ(caught.failures(), 1) << "a scheduled name left unregistered";
  gauge->Invoke("Refil", 0.0f);
  gauge->InvokeRepeating("Refil", 0.0f, 1.0f);
  EXPECT_FALSE(gauge->IsInvoking());
  EXPECT_FALSE(gauge->CallMethod(Gauge::kDrain));
  gauge->SendMessage(Gauge::kDrain);
  EXPECT_EQ(caught.failures(), 5);
  EXPECT_TRUE(engine::Log::CapturedContains("Dial.Refil couldn't be called"));
  // The constant itself resolves.
  gauge->Invoke(Gauge::kRefill, 0.0f);
  // Two frames, though the delay is zero: the method must run once and not again in the second.
  Step(2);
  EXPECT_EQ(gauge->refills, 1);
  EXPECT_EQ(caught.failures(), 5);
}

}  // namespace
}  // namespace engine_test
