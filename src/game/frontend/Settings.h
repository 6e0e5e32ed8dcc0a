#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

// The settings screen, added on top of the menu or the battle: the control scheme (four lit or
// dimmed button groups), the left-handed mirror of their pictures and the graphics quality.
class Settings : public Component {
 public:
  static constexpr const char* kSceneName = "Settings";
  // What a group that is not chosen keeps of its colour.
  static constexpr float kDimmedAlpha = 50.0f / 255.0f;

  static void Describe(ComponentKind& kind);

  Ref<Toggle> toggle;
  Ref<RectTransform> panelControl1;
  Ref<RectTransform> panelControl2;
  Ref<RectTransform> panelControl3;
  Ref<RectTransform> panelControl4;
  std::vector<Ref<Image>> imagesButton1;
  std::vector<Ref<Image>> imagesButton2;
  std::vector<Ref<Image>> imagesButton3;
  std::vector<Ref<Image>> imagesButton4;
  Ref<Text> textButton1;
  Ref<Text> textButton2;
  Ref<Text> textButton3;
  Ref<Text> textButton4;
  Ref<Toggle> toggleLow;
  Ref<Toggle> toggleMedium;
  Ref<Toggle> toggleHigh;

  void Created() override;

  void ClickControlPadTap();
  void ClickControl2PadsNeedShoot();
  void ClickControl2PadsAutoShoot();
  void ClickControlPadShootAutoAim();
  void ClickUseLeftHanded();
  void ClickToggleQuality();
  void RefreshToggle();
  void ClickClose();
  // Each quality toggle: the three behave as one choice.
  void ClickQualityLow();
  void ClickQualityMedium();
  void ClickQualityHigh();

 private:
  struct Group {
    const char* typeControl;
    Ref<RectTransform>* picture;
    std::vector<Ref<Image>>* images;
    Ref<Text>* text;
  };
  struct QualityChoice {
    const char* name;
    Ref<Toggle>* toggle;
  };

  std::array<Group, 4> Groups();
  std::array<QualityChoice, 3> QualityChoices();
  void RefreshOptionsView();
  void RefreshQuality();
  void SetColorForArray(const std::vector<Ref<Image>>& images, const Ref<Text>& text, bool isActive);
  void ChooseControl(const char* typeControl);
  void ChooseQuality(Ref<Toggle>& chosen);
  void ShowStoredQuality();
  void PlayButtonSound();
};

}  // namespace grombolt
