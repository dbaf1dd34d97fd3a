// The skin's colour scheme: sixteen groups of colours, one per kind of
// control, each colour a named property with a fixed default. Forms address a
// single colour by its dotted name ("Button.Face"); the skin component stores
// it as "Colors.Button.Face".
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/color.h"

namespace qrl {

struct TQzArrowBtnColors {
  Color Border = 15186341;
  Color BorderDisable = 11907757;
  Color BorderOn = 11632444;
  Color BorderPress = 9134636;
  Color Face = 13619151;
  Color FaceDisable = 16053492;
  Color FaceOn = 16243884;
  Color FacePress = 14201192;
  Color Light = 16579836;
  Color LightOn = 16643558;
  Color LightPress = 16511972;
  Color Mark = 9722951;
  Color MarkDisable = 12500670;
  friend bool operator==(const TQzArrowBtnColors&, const TQzArrowBtnColors&) = default;
};

struct TQzButtonColors {
  Color Border = 11632444;
  Color BorderDisable = 11907757;
  Color BorderOn = 11632444;
  Color BorderPress = 9134636;
  Color DefaultBorder = 15836033;
  Color Face = 13619151;
  Color FaceDisable = 16053492;
  Color FaceOn = 16243884;
  Color FacePress = 14201192;
  Color Light = 16579836;
  Color LightOn = 16643558;
  Color LightPress = 16511972;
  Color Text = 2496538;
  Color TextDisable = 8618883;
  Color TextOn = 0;
  Color TextPress = 0;
  friend bool operator==(const TQzButtonColors&, const TQzButtonColors&) = default;
};

struct TQzCheckColors {
  Color Border = 9408398;
  Color BorderDisable = 11645361;
  Color BorderOn = 10716757;
  Color BorderPress = 9134636;
  Color Face = 14012363;
  Color FaceDisable = 15790320;
  Color FaceOn = 16371081;
  Color FacePress = 16234078;
  Color Light = 15987699;
  Color LightOn = 16708832;
  Color LightPress = 16707799;
  Color Mark = 9722951;
  Color MarkDisable = 12500670;
  Color Text = 2496538;
  Color TextDisable = 8618883;
  Color TextOn = 0;
  Color TextPress = 0;
  friend bool operator==(const TQzCheckColors&, const TQzCheckColors&) = default;
};

struct TQzEditColors {
  Color Border = 11640717;
  Color BorderDisable = 12894136;
  friend bool operator==(const TQzEditColors&, const TQzEditColors&) = default;
};

struct TQzFormColors {
  Color Face = 15461355;
  friend bool operator==(const TQzFormColors&, const TQzFormColors&) = default;
};

struct TQzGroupColors {
  Color Border = 12171705;
  Color BorderDisable = 12894136;
  Color Text = 13593938;
  Color TextDisable = 8618883;
  friend bool operator==(const TQzGroupColors&, const TQzGroupColors&) = default;
};

struct TQzHeaderColors {
  Color Border = 11640717;
  Color Divider = 13615283;
  Color Face = 15326163;
  Color FacePress = 14991773;
  Color FaceSelect = 13813180;
  Color IndexMark = 16601;
  Color Light = 16513782;
  Color LightPress = 16511972;
  Color LightSelect = 15000287;
  Color Text = 4079911;
  Color TextPress = 0;
  Color TextSelect = 0;
  friend bool operator==(const TQzHeaderColors&, const TQzHeaderColors&) = default;
};

struct TQzMainMenuColors {
  Color BorderOn = 14922381;
  Color BorderPress = 6313807;
  Color Face = 16767935;
  Color FaceOn = 16181470;
  Color FacePress = 8288354;
  Color Light = 15984347;
  Color LightOn = 16709618;
  Color LightPress = 12757400;
  Color Text = 5118500;
  Color TextDisable = 13815242;
  Color TextOn = 0;
  Color TextPress = 16777215;
  friend bool operator==(const TQzMainMenuColors&, const TQzMainMenuColors&) = default;
};

struct TQzMenuItemColors {
  Color BorderOn = 7913444;
  Color Face = 16777215;
  Color FaceOn = 6936319;
  Color Light = 16777215;
  Color LightOn = 15138047;
  Color Icon = 16767161;
  Color IconLight = 15658729;
  Color Line = 8354147;
  Color Mark = 8354147;
  Color Text = 5118500;
  Color TextDisable = 13815242;
  Color TextOn = 0;
  friend bool operator==(const TQzMenuItemColors&, const TQzMenuItemColors&) = default;
};

struct TQzPageControlColors {
  Color Border = 9800841;
  Color Face = 15790320;
  friend bool operator==(const TQzPageControlColors&, const TQzPageControlColors&) = default;
};

struct TQzProgressBarColors {
  Color Border = 6842472;
  Color Background = 16777215;
  Color Bar = 764694;
  friend bool operator==(const TQzProgressBarColors&, const TQzProgressBarColors&) = default;
};

struct TQzRadioButtonColors {
  Color Back = 15921906;
  Color BackDisable = 15592941;
  Color BackOn = 16316123;
  Color BackPress = 16052682;
  Color Border = 9605777;
  Color BorderDisable = 13553358;
  Color BorderOn = 10848601;
  Color BorderPress = 8676405;
  Color Face = 13618119;
  Color FaceDisable = 14606046;
  Color FaceOn = 16637873;
  Color FacePress = 16367474;
  Color Light = 15395561;
  Color LightDisable = 15790320;
  Color LightOn = 16641488;
  Color LightPress = 16573627;
  Color Mark = 5783584;
  Color MarkDisable = 10197915;
  Color MarkEye = 13074955;
  Color MarkEyeDisable = 11842740;
  Color SecBorder = 12565173;
  Color SecBorderDisable = 14474460;
  Color SecBorderOn = 16370564;
  Color SecBorderPress = 16168030;
  Color Text = 2496538;
  Color TextDisable = 8618883;
  Color TextOn = 0;
  Color TextPress = 0;
  friend bool operator==(const TQzRadioButtonColors&, const TQzRadioButtonColors&) = default;
};

struct TQzSpeedButtonColors {
  Color Border = 11632444;
  Color BorderDisable = 11907757;
  Color BorderOn = 11632444;
  Color BorderPress = 9134636;
  Color DefaultBorder = 15836033;
  Color Face = 13619151;
  Color FaceDisable = 16053492;
  Color FaceOn = 16243884;
  Color FacePress = 14201192;
  Color Light = 16579836;
  Color LightOn = 16643558;
  Color LightPress = 16511972;
  Color Text = 2496538;
  Color TextDisable = 8618883;
  Color TextOn = 0;
  Color TextPress = 0;
  friend bool operator==(const TQzSpeedButtonColors&, const TQzSpeedButtonColors&) = default;
};

struct TQzStatusBarColors {
  Color Border = 11504744;
  Color Divider = 15326163;
  Color Face = 16645369;
  friend bool operator==(const TQzStatusBarColors&, const TQzStatusBarColors&) = default;
};

struct TQzTabButtonColors {
  Color Border = 11632444;
  Color Face = 13619151;
  Color FaceDisable = 15790320;
  Color FaceOn = 16243884;
  Color FaceSelect = 15790320;
  Color Light = 16579836;
  Color LightDisable = 15790320;
  Color LightOn = 16643558;
  Color LightSelect = 15790320;
  Color Text = 2496538;
  Color TextDisable = 8618883;
  Color TextOn = 0;
  Color TextSelect = 0;
  friend bool operator==(const TQzTabButtonColors&, const TQzTabButtonColors&) = default;
};

struct TQzToolBarColors {
  Color Border = 11632444;
  Color Divider = 13084562;
  Color Face = 15592420;
  friend bool operator==(const TQzToolBarColors&, const TQzToolBarColors&) = default;
};

// The whole scheme, groups in their declared order. Copying gives an
// independent scheme.
struct TQzSkinColors {
  TQzArrowBtnColors ArrowBtn;
  TQzButtonColors Button;
  TQzCheckColors Check;
  TQzEditColors Edit;
  TQzFormColors Form;
  TQzGroupColors Group;
  TQzHeaderColors Header;
  TQzMainMenuColors MainMenu;
  TQzMenuItemColors MenuItem;
  TQzPageControlColors PageControl;
  TQzProgressBarColors ProgressBar;
  TQzRadioButtonColors RadioButton;
  TQzSpeedButtonColors SpeedButton;
  TQzStatusBarColors StatusBar;
  TQzTabButtonColors TabButton;
  TQzToolBarColors ToolBar;

  // Reads or writes one colour by its dotted name, "Group.Property", compared
  // without regard to case. Unknown names give nullopt / false.
  std::optional<Color> Get(std::wstring_view dottedName) const;
  bool Set(std::wstring_view dottedName, Color value);

  // Every colour with its dotted name, groups and properties in declared
  // order (for storing the colours that differ from the defaults).
  void ForEach(const std::function<void(std::wstring_view dottedName, Color value)>& visit) const;

  friend bool operator==(const TQzSkinColors&, const TQzSkinColors&) = default;
};

// The process-wide current scheme: set by a skin manager when its loading
// ends (the last one loaded wins) and never cleared. Painters read it at the
// moment they paint.
extern TQzSkinColors* SkinColors;

// The current scheme, or the defaults while no skin manager has loaded yet,
// so that a painter never reads through an empty reference.
const TQzSkinColors& CurrentSkinColors();

}  // namespace qrl
