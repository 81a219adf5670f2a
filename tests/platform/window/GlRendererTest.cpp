#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/animation/Animation.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/image/PngDecoder.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/rendering/ParticleSystem.h"
#include "platform/rendering/RenderSettings.h"
#include "platform/rendering/WorldMarker.h"
#include "platform/rendering/gl/GlRenderer.h"
#include "platform/rendering/gl/GlScreenshot.h"
#include "platform/storage/TempFolder.h"
#include "platform/ui/HealthBar.h"
#include "platform/ui/Radar.h"
#include "platform/ui/SdfShape.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteCanvas.h"
#include "platform/ui/UIRoot.h"
#include "platform/window/SdlEventPusher.h"
#include "platform/window/WindowedRunner.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Rgb {
  int r;
  int g;
  int b;
};

engine::EngineOptions Windowed() {
  engine::EngineOptions options;
  options.isHeadless = false;
  return options;
}

Rgb Bytes(Color color) {
  std::uint8_t r, g, b, a;
  color.ToBytes(r, g, b, a);
  return {r, g, b};
}

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 3) {
  if (std::abs(actual.r - expected.r) <= tolerance &&
      std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") expected ("
         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

class GlRendererTest : public engine_test::EngineFixture {
 protected:
  GlRendererTest() : engine_test::EngineFixture(Windowed()) {}

  void SetUp() override {
    window_ = engine_test::MakeOffscreenWindow(kWidth, kHeight);
    ASSERT_NE(window_, nullptr) << "offscreen window unavailable";
    runner_ = std::make_unique<engine::WindowedRunner>(*window_, engine(), false);
  }
  void TearDown() override {
    runner_.reset();
    // The renderer's GL objects must go while the window's context exists.
    RestartEngine();
  }

  // Draws one frame and reads it back before the swap, as a screenshot does.
  void DrawFrame() {
    engine().RunFrame(1.0 / 60.0);
    pixels_ = engine::GlScreenshot::ReadBackBuffer(kWidth, kHeight);
    window_->Swap();
  }
  // x, y from the bottom-left corner, like screen points.
  Rgb Pixel(int x, int y) const {
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }

  static engine::Camera* MakeCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    return object->AddComponent<engine::Camera>();
  }
  static engine::MeshRenderer* MakeBox(Vector3 position, Color color) {
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition(position);
    auto mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({1.0f, 1.0f, 1.0f}));
    return box->AddComponent<engine::MeshRenderer>(
        mesh, std::make_shared<engine::Material>("Box", color));
  }

  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::WindowedRunner> runner_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(GlRendererTest, RedBoxAheadOfTheCameraIsRedAtTheCentreWithTheBackgroundAround) {
  engine::Camera* camera = nullptr;
  LoadScene("Box", [&] {
    camera = MakeCamera();
    MakeBox({0.0f, 0.0f, 5.0f}, Color::red);
  });
  DrawFrame();
  DrawFrame();
  Rgb centre = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 120) << centre.g << " " << centre.b;
  EXPECT_LT(centre.g, 40);
  EXPECT_LT(centre.b, 40);
  EXPECT_TRUE(Near(Pixel(0, 0), Bytes(camera->backgroundColor)));
  EXPECT_TRUE(Near(Pixel(kWidth - 1, kHeight - 1), Bytes(camera->backgroundColor)));
  // The window keeps the cameras' shape in step with its own.
  EXPECT_FLOAT_EQ(camera->aspect, static_cast<float>(kWidth) / kHeight);
  EXPECT_EQ(camera->pixelHeight, kHeight);
}

// A hit's flash whitens its own renderer only (the material is shared), and a camera shake
// moves the picture while the camera's transform stays where it is.
TEST_F(GlRendererTest, PresentationFlashAndOffsetChangeOnlyWhatIsDrawn) {
  engine::Camera* camera = nullptr;
  engine::MeshRenderer* left = nullptr;
  engine::MeshRenderer* right = nullptr;
  LoadScene("Boxes", [&] {
    camera = MakeCamera();
    left = MakeBox({-1.0f, 0.0f, 5.0f}, Color::red);
    right = MakeBox({1.0f, 0.0f, 5.0f}, Color::red);
    right->SetMaterial(left->material());
  });
  DrawFrame();
  left->presentationFlash = Color(1.0f, 1.0f, 1.0f, 1.0f);
  DrawFrame();
  const int leftX = kWidth / 2 - kWidth / 8;
  const int rightX = kWidth / 2 + kWidth / 8;
  EXPECT_TRUE(Near(Pixel(leftX, kHeight / 2), {255, 255, 255}));
  const Rgb plain = Pixel(rightX, kHeight / 2);
  EXPECT_GT(plain.r, 120);
  EXPECT_LT(plain.g, 40);
  EXPECT_LT(Pixel(kWidth / 2, kHeight / 2).r, 120) << "the gap between the boxes";

  left->presentationFlash.a = 0.0f;
  // Shaken 1 m to the right: the right box now sits in the picture's middle.
  camera->presentationOffset = Vector3(1.0f, 0.0f, 0.0f);
  DrawFrame();
  EXPECT_GT(Pixel(kWidth / 2, kHeight / 2).r, 120);
  EXPECT_EQ(camera->transform()->position(), Vector3::zero);
}

TEST_F(GlRendererTest, SkyboxColourIsTheZenithAndFadesTowardsWhiteAtTheHorizon) {
  const Color zenith{0.1f, 0.3f, 0.8f, 1.0f};
  LoadScene("Sky", [&] {
    MakeCamera();
    engine::RenderSettings::SetSkybox(std::make_shared<engine::Material>("Sky", zenith));
  });
  DrawFrame();
  // A level camera with a 60 degree view sees 30 degrees up at its top row.
  EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight - 1), Bytes(zenith), 4));
  EXPECT_TRUE(
      Near(Pixel(kWidth / 2, kHeight / 2 - 2), Bytes(Color::Lerp(zenith, Color::white, 0.35f)), 4));
}

TEST_F(GlRendererTest, HiddenAndOutOfViewBoxesAreNotDrawn) {
  engine::MeshRenderer* hidden = nullptr;
  LoadScene("Boxes", [&] {
    MakeCamera();
    MakeBox({0.0f, 0.0f, 5.0f}, Color::red);
    MakeBox({0.0f, 0.0f, -5.0f}, Color::green);
    hidden = MakeBox({1.0f, 0.0f, 5.0f}, Color::blue);
  });
  hidden->gameObject()->SetActive(false);
  DrawFrame();
  DrawFrame();
  EXPECT_EQ(engine().GetSystem<engine::GlRenderer>().drawnRendererCount(), 1);
}

TEST_F(GlRendererTest, MeshIsUploadedOnceAndAgainOnlyWhenReplaced) {
  engine::MeshRenderer* box = nullptr;
  LoadScene("Box", [&] {
    MakeCamera();
    box = MakeBox({0.0f, 0.0f, 5.0f}, Color::red);
  });
  auto& renderer = engine().GetSystem<engine::GlRenderer>();
  for (int i = 0; i < 3; ++i) DrawFrame();
  EXPECT_EQ(renderer.meshUploadCount(), 1);

  box->mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::Sphere(0.5f));
  DrawFrame();
  DrawFrame();
  EXPECT_EQ(renderer.meshUploadCount(), 2);
}

TEST_F(GlRendererTest, MeshEditedInPlaceIsUploadedAgainAndDrawnWithItsNewColours) {
  engine::MeshRenderer* box = nullptr;
  LoadScene("Box", [&] {
    MakeCamera();
    box = MakeBox({0.0f, 0.0f, 5.0f}, Color::white);
  });
  auto& renderer = engine().GetSystem<engine::GlRenderer>();
  box->mesh->SetColor(Color::red);
  DrawFrame();
  DrawFrame();
  EXPECT_EQ(renderer.meshUploadCount(), 1);
  EXPECT_GT(Pixel(kWidth / 2, kHeight / 2).r, 120);

  // Same vertex count and storage: only the version tells the cache.
  box->mesh->SetColor(Color::green);
  DrawFrame();
  EXPECT_EQ(renderer.meshUploadCount(), 2);
  Rgb centre = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.g, 120);
  EXPECT_LT(centre.r, 40);

  for (auto& color : box->mesh->colors) color = Color::blue;
  box->mesh->MarkModified();
  DrawFrame();
  DrawFrame();
  EXPECT_EQ(renderer.meshUploadCount(), 3);
  EXPECT_GT(Pixel(kWidth / 2, kHeight / 2).b, 120);
}

TEST_F(GlRendererTest, BrokenMeshIsSkippedWithOneLogLine) {
  engine::MeshRenderer* box = nullptr;
  LoadScene("Box", [&] {
    MakeCamera();
    box = MakeBox({0.0f, 0.0f, 5.0f}, Color::red);
  });
  box->mesh->triangles.push_back(9999);
  box->mesh->triangles.push_back(0);
  box->mesh->triangles.push_back(1);
  engine::Log::ClearCaptured();
  for (int i = 0; i < 3; ++i) DrawFrame();
  int lines = 0;
  for (const std::string& line : engine::Log::Captured()) {
    lines += line.find("is not drawn") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(engine().GetSystem<engine::GlRenderer>().drawnRendererCount(), 0);
}

TEST_F(GlRendererTest, SpriteFillsItsScreenRectInItsColourCutByFillAmount) {
  engine::Sprite* sprite = nullptr;
  LoadScene("Ui", [&] {
    MakeCamera();
    GameObject* root = GameObject::Create("UIRoot");
    root->AddComponent<engine::UIRoot>();
    GameObject* object = GameObject::Create("Sprite");
    object->transform()->SetParent(root->transform(), false);
    object->transform()->SetLocalPosition({-200.0f, 100.0f, 0.0f});
    sprite = object->AddComponent<engine::Sprite>();
    sprite->size = {200.0f, 120.0f};
    sprite->color = Color::green;
  });
  DrawFrame();
  engine::UIRect rect = sprite->screenRect();
  ASSERT_GT(rect.width, 10.0f);
  auto at = [&](float fx, float fy) {
    return Pixel(static_cast<int>(rect.x + rect.width * fx),
                 static_cast<int>(rect.y + rect.height * fy));
  };
  EXPECT_TRUE(Near(at(0.5f, 0.5f), {0, 255, 0}));
  EXPECT_TRUE(Near(at(0.05f, 0.95f), {0, 255, 0}));
  EXPECT_FALSE(Near(at(1.2f, 0.5f), {0, 255, 0}));

  sprite->SetFillAmount(0.5f);
  DrawFrame();
  EXPECT_TRUE(Near(at(0.25f, 0.5f), {0, 255, 0}));
  EXPECT_FALSE(Near(at(0.75f, 0.5f), {0, 255, 0}));
}

// The painter keeps the atlas's pixels in GL only; a later engine's painter still finds them.
TEST_F(GlRendererTest, AtlasSpriteIsDrawnAgainByALaterEngineAfterThePixelsWereLetGo) {
  auto atlas = std::make_shared<engine::SpriteAtlas>();
  atlas->Add("Square", 16, 16, [](engine::SpriteCanvas& canvas) {
    canvas.Fill(engine::SdfShape::Box({0.0f, 0.0f}, {2.0f, 2.0f}), Color::blue);
  });
  engine::Sprite* sprite = nullptr;
  auto build = [&] {
    MakeCamera();
    GameObject* root = GameObject::Create("UIRoot");
    root->AddComponent<engine::UIRoot>()->spriteAtlas = atlas;
    GameObject* object = GameObject::Create("Sprite");
    object->transform()->SetParent(root->transform(), false);
    sprite = object->AddComponent<engine::Sprite>();
    sprite->size = {200.0f, 120.0f};
    sprite->spriteName = "Square";
  };
  for (int engineNumber = 0; engineNumber < 2; ++engineNumber) {
    if (engineNumber > 0) {
      runner_.reset();
      RestartEngine(Windowed());
      runner_ = std::make_unique<engine::WindowedRunner>(*window_, engine(), false);
    }
    LoadScene("Atlas", build);
    DrawFrame();
    const engine::UIRect rect = sprite->screenRect();
    EXPECT_TRUE(Near(Pixel(static_cast<int>(rect.x + rect.width * 0.5f),
                           static_cast<int>(rect.y + rect.height * 0.5f)),
                     {0, 0, 255}))
        << "engine " << engineNumber;
  }
}

TEST_F(GlRendererTest, HealthBarDrawsItsFillInItsColourOverADarkBackgroundAboveItsObject) {
  engine::HealthBar* bar = nullptr;
  LoadScene("Bar", [&] {
    MakeCamera();
    GameObject* object = GameObject::Create("Bar");
    object->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    bar = object->AddComponent<engine::HealthBar>();
    bar->size = {100.0f, 20.0f};
    bar->backgroundColor = Color::black;
  });
  bar->Show(80, 40, Color::green);
  DrawFrame();
  auto& renderer = engine().GetSystem<engine::GlRenderer>();
  EXPECT_EQ(renderer.paintedOverlayCount(), 1);
  engine::UIRect rect = bar->backgroundRect();
  auto at = [&](float fx) {
    return Pixel(static_cast<int>(rect.x + rect.width * fx),
                 static_cast<int>(rect.y + rect.height * 0.5f));
  };
  EXPECT_TRUE(Near(at(0.25f), {0, 255, 0}));
  EXPECT_TRUE(Near(at(0.75f), {0, 0, 0}));

  bar->SetColor(Color::red);
  bar->SetValue(80);
  DrawFrame();
  EXPECT_TRUE(Near(at(0.75f), {255, 0, 0}));

  bar->Hide();
  DrawFrame();
  EXPECT_EQ(renderer.paintedOverlayCount(), 0);
  EXPECT_FALSE(Near(at(0.75f), {255, 0, 0}));
}

TEST_F(GlRendererTest, RadarDrawsItsDiscInTheCornerWithADotForATrackedObjectAhead) {
  engine::Radar* radar = nullptr;
  LoadScene("Radar", [&] {
    MakeCamera();
    GameObject* orca = GameObject::Create("Orca");
    radar = orca->AddComponent<engine::Radar>();
    radar->range = 10.0f;
    radar->corner = engine::RadarCorner::kBottomLeft;
    radar->screenRadius = 40.0f;
    radar->margin = {0.0f, 0.0f};
    radar->dotRadius = 4.0f;
    radar->backgroundColor = Color::blue;
    radar->trackedTags = {{"Enemy", Color::red}};
    GameObject* enemy = GameObject::Create("Shark");
    enemy->SetTag("Enemy");
    enemy->transform()->SetPosition({0.0f, 0.0f, 5.0f});
  });
  DrawFrame();
  EXPECT_EQ(engine().GetSystem<engine::GlRenderer>().paintedOverlayCount(), 1);
  // Centre (40, 40); the dot half the radius straight up the disc.
  EXPECT_TRUE(Near(Pixel(40, 60), {255, 0, 0}));
  // The disc itself, off its cross hairs and rings.
  EXPECT_TRUE(Near(Pixel(28, 32), {0, 0, 255}));
  EXPECT_FALSE(Near(Pixel(40, 20), {255, 0, 0}));
  EXPECT_FALSE(Near(Pixel(90, 40), {0, 0, 255}));
}

// A world bar stands in the scene: filled from its left in its colour, framed by its background,
// and hidden by a mesh in front of it.
TEST_F(GlRendererTest, WorldHealthBarFacesTheCameraAndAMeshInFrontHidesIt) {
  engine::HealthBar* bar = nullptr;
  LoadScene("WorldBar", [&] {
    MakeCamera();
    GameObject* object = GameObject::Create("Bar");
    object->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    bar = object->AddComponent<engine::HealthBar>();
    bar->worldSize = {6.0f, 2.0f};
    bar->backgroundColor = Color::black;
  });
  bar->Show(80, 40, Color::green);
  DrawFrame();
  auto& renderer = engine().GetSystem<engine::GlRenderer>();
  EXPECT_EQ(renderer.drawnWorldBarCount(), 1);
  EXPECT_EQ(renderer.paintedOverlayCount(), 0) << "not painted a second time by the UI";
  // 6 m at 10 m spans about 125 of 320 pixels across a 60 degree view of 240 rows.
  EXPECT_TRUE(Near(Pixel(kWidth / 2 - 30, kHeight / 2), {0, 255, 0}));
  EXPECT_TRUE(Near(Pixel(kWidth / 2 + 30, kHeight / 2), {0, 0, 0}));

  MakeBox({0.0f, 0.0f, 5.0f}, Color::red);
  DrawFrame();
  DrawFrame();
  Rgb hidden = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(hidden.r, 120);
  EXPECT_LT(hidden.g, 40);
}

TEST_F(GlRendererTest, ParticlesAreDrawnWhereTheyAreInTheWorld) {
  engine::ParticleSystem* spray = nullptr;
  LoadScene("Particles", [&] {
    MakeCamera();
    GameObject* object = GameObject::Create("Spray");
    object->transform()->SetPosition({0.0f, 0.0f, 8.0f});
    spray = object->AddComponent<engine::ParticleSystem>();
    spray->emissionRate = 600.0f;
    spray->lifetime = 10.0f;
    spray->velocity = engine::Vector3::zero;
    spray->startSize = spray->endSize = 2.0f;
    spray->color = Color::white;
  });
  DrawFrame();
  DrawFrame();
  auto& renderer = engine().GetSystem<engine::GlRenderer>();
  EXPECT_GT(renderer.drawnParticleCount(), 0);
  EXPECT_GT(Pixel(kWidth / 2, kHeight / 2).g, 200);
  EXPECT_TRUE(Near(Pixel(5, 5), Bytes(engine::Camera::main()->backgroundColor)));
}

// The shader, not only ModelPose, must pose the model: seen from above, a roll of 1 shows the
// belly, and an open jaw swings its far end out of the view's upper half.
TEST_F(GlRendererTest, PoseChannelsReachTheDrawnModel) {
  engine::MeshRenderer* renderer = nullptr;
  std::shared_ptr<engine::AnimationClip> clip;
  LoadScene("Pose", [&] {
    GameObject* camera = MakeCamera()->gameObject();
    camera->transform()->SetPosition({0.0f, 5.0f, 0.0f});
    camera->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
    engine::Mesh mesh = engine::MeshBuilder::Box({2.0f, 0.2f, 2.0f});
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      mesh.colors[i] = mesh.vertices[i].y > 0.0f ? Color::red : Color::blue;
    }
    renderer = MakeBox({0.0f, 0.0f, 0.0f}, Color::white);
    renderer->mesh = std::make_shared<engine::Mesh>(mesh);
    auto* animation = renderer->gameObject()->AddComponent<engine::Animation>();
    animation->AddClip(
        std::make_shared<engine::AnimationClip>("rest", 1.0f, engine::WrapMode::kLoop));
    auto roll = std::make_shared<engine::AnimationClip>("roll", 1.0f, engine::WrapMode::kLoop);
    roll->SetCurve(engine::PoseChannel::kBodyRoll, [](float) { return 1.0f; });
    animation->AddClip(roll);
  });
  auto* animation = renderer->gameObject()->GetComponent<engine::Animation>();
  DrawFrame();
  DrawFrame();
  Rgb top = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(top.r, 120);
  EXPECT_LT(top.b, 40);
  animation->Play("roll");
  DrawFrame();
  DrawFrame();
  Rgb belly = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(belly.b, 120);
  EXPECT_LT(belly.r, 40);

  // All of the box is jaw, hinged at its top back edge (z -1): open, its far edge comes nearer.
  engine::Mesh jaw = *renderer->mesh;
  jaw.parts.assign(jaw.vertices.size(), engine::MeshPart::kJaw);
  jaw.RecalculateBounds();
  renderer->mesh = std::make_shared<engine::Mesh>(jaw);
  auto open = std::make_shared<engine::AnimationClip>("open", 1.0f, engine::WrapMode::kLoop);
  open->SetCurve(engine::PoseChannel::kJawOpen, [](float) { return 1.0f; });
  animation->AddClip(open);
  animation->Play("rest");
  DrawFrame();
  DrawFrame();
  // z 0.85 of the top face lies about 35 pixels above the centre from 4.9 m up.
  const int farRow = kHeight / 2 + 33;
  EXPECT_GT(Pixel(kWidth / 2, farRow).r, 120);
  animation->Play("open");
  DrawFrame();
  DrawFrame();
  EXPECT_TRUE(Near(Pixel(kWidth / 2, farRow), Bytes(engine::Camera::main()->backgroundColor)));
  EXPECT_GT(Pixel(kWidth / 2, kHeight / 2 - 20).r, 120) << "the hinge end stays";
}

TEST_F(GlRendererTest, RunStopsOnWindowCloseAndSavesTheLastFrameAsPng) {
  LoadScene("Box", [&] {
    MakeCamera();
    MakeBox({0.0f, 0.0f, 5.0f}, Color::red);
  });
  const engine::TempFolder folder;
  const std::string path = folder / "shot.png";
  engine::SdlEventPusher::PushWindowClose();
  engine::WindowedRunOptions options;
  options.screenshotPath = path;
  EXPECT_EQ(runner_->Run(options), 1);
  EXPECT_TRUE(runner_->screenshotSaved());
  std::ifstream file(path, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

// Saved a strip of rows at a time from the bottom-up back buffer: the file must hold the frame
// top row first, the part strip at the bottom included (the height is no multiple of a strip).
TEST_F(GlRendererTest, ScreenshotFileHoldsTheDrawnFrameTopRowFirst) {
  LoadScene("Box", [&] {
    MakeCamera();
    MakeBox({0.0f, 1.2f, 5.0f}, Color::red);
  });
  const engine::TempFolder folder;
  const std::string path = folder / "rows.png";
  engine().RunFrame(1.0 / 60.0);
  engine().RunFrame(1.0 / 60.0);
  pixels_ = engine::GlScreenshot::ReadBackBuffer(kWidth, kHeight);
  ASSERT_TRUE(engine::GlScreenshot::WritePng(path, kWidth, kHeight));
  window_->Swap();
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  engine::PngDecoder::Image image;
  std::string error;
  ASSERT_TRUE(engine::PngDecoder::Decode(bytes.data(), bytes.size(), &image, &error, 1024))
      << error;
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  int mismatches = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* saved = &image.rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
      const Rgb drawn = Pixel(x, y);
      if (saved[0] != drawn.r || saved[1] != drawn.g || saved[2] != drawn.b) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(Pixel(kWidth / 2, kHeight / 2 + 40).r, 120) << "the box sits above the centre";
  EXPECT_FALSE(Near(Pixel(kWidth / 2, kHeight / 2 - 40), Pixel(kWidth / 2, kHeight / 2 + 40)))
      << "so the frame is no mirror of itself";
}

TEST_F(GlRendererTest, ScreenshotToAnUnwritablePathFailsWithALogLine) {
  LoadScene("Empty", [] { MakeCamera(); });
  engine::Log::ClearCaptured();
  runner_->RunOneFrame(1.0 / 60.0, "/nonexistent-folder/shot.png");
  EXPECT_FALSE(runner_->screenshotSaved());
  EXPECT_TRUE(engine::Log::CapturedContains("Screenshot: could not write"));
}

}  // namespace

namespace {

class FramePacingTest : public GlRendererTest {};

TEST_F(FramePacingTest, RunWaitsAtItsFrameCapInsteadOfDrawingAsFastAsItCan) {
  LoadScene("Box", [&] {
    MakeCamera();
    MakeBox({0.0f, 0.0f, 5.0f}, Color::red);
  });
  EXPECT_FALSE(window_->isVsync()) << "the offscreen driver's swaps never wait";
  EXPECT_EQ(engine::WindowedRunner::DefaultFrameCap(*window_),
            window_->refreshRate() > 0 ? window_->refreshRate()
                                       : engine::WindowedRunner::kFallbackFrameCap);
  engine::WindowedRunOptions capped;
  capped.seconds = 0.5;
  capped.frameCap = 20;
  const int frames = runner_->Run(capped);
  // Half a second at 20 a second; a slow machine may draw fewer, never more.
  EXPECT_GE(frames, 1);
  EXPECT_LE(frames, 11);
}

// The sea is a small grid laid around the camera: far from the water object's origin it must
// still reach out ahead, and its waves must move as game time passes.
TEST_F(GlRendererTest, WaterIsLaidAroundTheCameraAndItsSurfaceMovesWithTime) {
  engine::Camera* camera = nullptr;
  LoadScene("Sea", [&] {
    camera = MakeCamera();
    camera->backgroundColor = Color::black;
    // Tipped down 20 degrees, so the grid's own box (what the visibility pass sees) is in view.
    camera->transform()->SetPosition({30.0f, 6.0f, 30.0f});
    camera->transform()->SetEulerAngles({20.0f, 0.0f, 0.0f});
    GameObject* water = GameObject::Create("Water");
    // 50 m round its origin: without following the camera, it would end 20 m ahead of it.
    auto mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::GradedGrid(50.0f, 16, 1.0f));
    auto material = std::make_shared<engine::Material>("Water", Color(0.1f, 0.4f, 0.7f, 0.8f));
    material->shading = engine::MaterialShading::kWater;
    water->AddComponent<engine::MeshRenderer>(mesh, material);
  });
  DrawFrame();
  DrawFrame();
  EXPECT_EQ(engine().GetSystem<engine::GlRenderer>().drawnRendererCount(), 1);
  // 30 m ahead of the camera lies about 32 rows above the middle.
  const Rgb far = Pixel(kWidth / 2, kHeight / 2 + 32);
  EXPECT_GT(far.b, 60) << far.r << " " << far.g;
  EXPECT_GT(far.b, far.r);
  const std::vector<std::uint8_t> before = pixels_;
  // Half a second of game time.
  for (int i = 0; i < 30; ++i) DrawFrame();
  int changed = 0;
  for (int y = 0; y < kHeight / 3; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const size_t at = (static_cast<size_t>(y) * kWidth + x) * 4;
      if (std::abs(pixels_[at + 2] - before[at + 2]) > 6) ++changed;
    }
  }
  EXPECT_GT(changed, kWidth * kHeight / 3 / 30) << "pixels of the near water that moved";
  // Nothing above the horizon: the sea is a surface, not a wall.
  EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight - 2), {0, 0, 0}));
}

// Meshes at the lens dissolve instead of being cut open by the near plane, and a far model with
// a minimum screen size is drawn as a speck a player can see.
TEST_F(GlRendererTest, NearMeshesDissolveAndFarSpecksKeepTheirMinimumSize) {
  engine::MeshRenderer* near = nullptr;
  engine::MeshRenderer* speck = nullptr;
  LoadScene("Boxes", [&] {
    engine::Camera* camera = MakeCamera();
    camera->backgroundColor = Color::black;
    // Its faces lie 0.35 to 0.55 m ahead: beyond the near plane, inside the fade.
    near = MakeBox({0.0f, 0.0f, 0.45f}, Color::green);
    near->transform()->SetLocalScale(Vector3(0.2f, 0.2f, 0.2f));
    speck = MakeBox({0.0f, 0.0f, 120.0f}, Color::red);
    speck->transform()->SetLocalScale(Vector3(0.2f, 0.2f, 0.2f));
  });
  auto countRed = [this] {
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Rgb p = Pixel(x, y);
        if (p.r > 100 && p.g < 60) ++count;
      }
    }
    return count;
  };
  DrawFrame();
  DrawFrame();
  const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_LT(centre.g, 60) << "the box at the lens is drawn";
  const int plain = countRed();
  EXPECT_LE(plain, 4);
  speck->minimumScreenSize = 16.0f;
  DrawFrame();
  EXPECT_GE(countRed(), 60);
  // Brought back beyond the fade, the near box is drawn whole.
  near->transform()->SetPosition({0.0f, 0.0f, 3.0f});
  DrawFrame();
  EXPECT_GT(Pixel(kWidth / 2, kHeight / 2).g, 100);
}

TEST_F(GlRendererTest, MarkersAreDrawnOnlyForACameraLookingDown) {
  engine::Camera* camera = nullptr;
  LoadScene("Marked", [&] {
    camera = MakeCamera();
    camera->backgroundColor = Color::black;
    GameObject* creature = GameObject::Create("Creature");
    creature->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    auto* marker = creature->AddComponent<engine::WorldMarker>();
    marker->color = Color::green;
    marker->radius = 2.0f;
    marker->height = 0.0f;
  });
  auto& renderer = engine().GetSystem<engine::GlRenderer>();
  DrawFrame();
  EXPECT_EQ(renderer.drawnMarkerCount(), 0);
  // From 20 m above, looking straight down on it.
  camera->transform()->SetPosition({0.0f, 20.0f, 10.0f});
  camera->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
  DrawFrame();
  EXPECT_EQ(renderer.drawnMarkerCount(), 1);
  // 2 m at 20 m is about 20 rows; the ring lies at 0.66 to 0.9 of its radius.
  const Rgb ring = Pixel(kWidth / 2 + 16, kHeight / 2);
  EXPECT_GT(ring.g, 100) << ring.r << " " << ring.b;
  EXPECT_LT(Pixel(kWidth / 2, kHeight / 2).g, 40) << "the ring's middle stays clear";
}

// A creature between the camera and what the picture is about (the orca) gives way: drawn
// every other pixel, so the focus shows through it; out of the line it is drawn whole.
TEST_F(GlRendererTest, AMarkedMeshBetweenTheCameraAndItsFocusIsSeeThrough) {
  engine::Camera* camera = nullptr;
  engine::MeshRenderer* blocker = nullptr;
  LoadScene("Focus", [&] {
    camera = MakeCamera();
    engine::MeshRenderer* focus = MakeBox({0.0f, 0.0f, 10.0f}, Color::green);
    focus->transform()->SetLocalScale(Vector3(3.0f, 3.0f, 1.0f));
    camera->presentationFocus = focus->transform();
    blocker = MakeBox({0.0f, 0.0f, 5.0f}, Color::red);
    blocker->isSeeThroughWhenInTheWay = true;
  });
  auto greenAround = [this] {
    int count = 0;
    for (int y = kHeight / 2 - 4; y < kHeight / 2 + 4; ++y) {
      for (int x = kWidth / 2 - 4; x < kWidth / 2 + 4; ++x) {
        if (Pixel(x, y).g > 100) ++count;
      }
    }
    return count;
  };
  DrawFrame();
  DrawFrame();
  EXPECT_GT(greenAround(), 20);
  EXPECT_LT(greenAround(), 44);
  blocker->isSeeThroughWhenInTheWay = false;
  DrawFrame();
  EXPECT_EQ(greenAround(), 0);
  // Beside the line of sight a marked mesh is drawn whole.
  blocker->isSeeThroughWhenInTheWay = true;
  blocker->transform()->SetPosition({1.2f, 0.0f, 5.0f});
  DrawFrame();
  const int blockerX = kWidth / 2 + 50;
  EXPECT_GT(Pixel(blockerX, kHeight / 2).r, 120);
  EXPECT_GT(Pixel(blockerX + 1, kHeight / 2).r, 120);
}

}  // namespace
