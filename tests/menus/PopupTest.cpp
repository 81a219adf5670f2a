// The message popup and the two-answer question: texts, showing and hiding, and the positive
// answer's callback called at most once.
#include <gtest/gtest.h>

#include <string>

#include "menus/Popup.h"
#include "menus/TwoButtonPopup.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "support/EngineFixture.h"

namespace brine {
namespace {

// Makes a named object under the parent and returns its new component, so each label can be
// assigned in one line.
template <class T>
T* Child(const std::string& name, engine::GameObject* parent) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->transform()->SetParent(parent->transform(), false);
  return object->AddComponent<T>();
}

// Both windows are built closed, with their objects inactive, so Init and Show have to switch them
// on themselves.
class PopupTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    LoadScene("Popups", [this] {
      engine::GameObject* object = engine::GameObject::Create("UpgradesPopup");
      popup = object->AddComponent<Popup>();
      popup->messageLabel = Child<engine::Label>("Message", object);
      object->SetActive(false);

      engine::GameObject* asking = engine::GameObject::Create("Question");
      question = asking->AddComponent<TwoButtonPopup>();
      question->messageText = Child<engine::Label>("Message", asking);
      question->negativeButtonText = Child<engine::Label>("No", asking);
      question->positiveButtonText = Child<engine::Label>("Yes", asking);
      asking->SetActive(false);
    });
  }

  Popup* popup = nullptr;
  TwoButtonPopup* question = nullptr;
};

TEST_F(PopupTest, InitShowsTheTextAndHideHidesIt) {
  EXPECT_FALSE(popup->IsPopupActive());
  // Line breaks and the empty line between the paragraphs must reach the label unchanged.
  const std::string text = "Video not\navailable.\n\nTry again\nLater.";
  popup->Init(text);
  EXPECT_TRUE(popup->IsPopupActive());
  EXPECT_EQ(popup->messageLabel->text, text);
  EXPECT_TRUE(popup->messageLabel->isShown());
  popup->Hide();
  EXPECT_FALSE(popup->IsPopupActive());
  // A hidden popup can be used again, and the new text replaces the old one.
  popup->Init("Not enough meat\nunits to upgrade.");
  EXPECT_TRUE(popup->IsPopupActive());
  EXPECT_EQ(popup->messageLabel->text, "Not enough meat\nunits to upgrade.");
}

// With the parent inactive the message cannot be seen, yet IsPopupActive stays true. Callers
// therefore learn whether the popup was opened, not whether it is visible.
TEST_F(PopupTest, ActiveMeansThePopupObjectItselfNotItsParents) {
  engine::GameObject* parent = engine::GameObject::Create("Canvas");
  popup->transform()->SetParent(parent->transform(), false);
  parent->SetActive(false);
  popup->Init("Hi");
  EXPECT_TRUE(popup->IsPopupActive());
  EXPECT_FALSE(popup->messageLabel->isShown());
}

// The method is found by its name as a string, so renaming Hide would still compile and fail only
// when the button is pressed.
TEST_F(PopupTest, HideByNameServesAButtonBoundToThePopup) {
  popup->Init("Hi");
  EXPECT_TRUE(popup->CallMethod("Hide"));
  EXPECT_FALSE(popup->IsPopupActive());
}

TEST_F(PopupTest, QuestionShowsItsTextsAndThePositiveAnswerCallsBackOnce) {
  int calls = 0;
  question->Show("Rate us?", "Later", "Sure", [&calls] { ++calls; });
  EXPECT_TRUE(question->IsShowing());
  EXPECT_EQ(question->messageText->text, "Rate us?");
  EXPECT_EQ(question->negativeButtonText->text, "Later");
  EXPECT_EQ(question->positiveButtonText->text, "Sure");
  question->OnPositivePressed();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(question->IsShowing());
  // The callback is emptied by the first press, so the second press below finds nothing to call
  // and the count stays at 1.
  EXPECT_FALSE(question->PositiveCallback);
  question->OnPositivePressed();
  EXPECT_EQ(calls, 1);
}

// Only the positive answer uses the callback up. After a negative one it is still set, so an empty
// callback is no sign that the question was answered.
TEST_F(PopupTest, NegativeAnswerHidesWithoutCallingAndKeepsTheCallback) {
  int calls = 0;
  question->Show("Rate us?", "Later", "Sure", [&calls] { ++calls; });
  EXPECT_TRUE(question->CallMethod("OnNegativePressed"));
  EXPECT_FALSE(question->IsShowing());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(question->PositiveCallback);
}

// A null callback is allowed and must be checked before the call, since calling an empty
// std::function throws.
TEST_F(PopupTest, PositiveAnswerWithoutCallbackOnlyHides) {
  question->Show("Rate us?", "Later", "Sure", nullptr);
  EXPECT_TRUE(question->CallMethod("OnPositivePressed"));
  EXPECT_FALSE(question->IsShowing());
}

// Pins the order inside OnPositivePressed: hiding and clearing come before the call. Done
// afterwards, they would close the second question and drop its callback, and secondCalls would
// stay at 0.
TEST_F(PopupTest, CallbackAskingANewQuestionKeepsThatQuestionUp) {
  int secondCalls = 0;
  // This lambda runs during the press and calls Show on the same object, replacing the texts and
  // the stored callback while the first answer is still being handled.
  question->Show("First?", "No", "Yes", [this, &secondCalls] {
    question->Show("Second?", "No", "Yes", [&secondCalls] { ++secondCalls; });
  });
  question->OnPositivePressed();
  EXPECT_TRUE(question->IsShowing());
  EXPECT_EQ(question->messageText->text, "Second?");
  question->OnPositivePressed();
  EXPECT_EQ(secondCalls, 1);
  EXPECT_FALSE(question->IsShowing());
}

}  // namespace
}  // namespace brine
