#include "components/component_classes.h"

#include "components/comp_collector.h"
#include "components/qz_panel.h"
#include "ui/form_reader.h"

namespace qrl {

namespace {

using V = const ui::PropValue&;

void RegisterPanel(ui::ClassRegistry& r) {
  r.Register<TQzPanel>(L"TQzPanel", L"TCustomPanel")
      .Prop<TQzPanel>(L"BevelColor", [](TQzPanel& x, V v) { x.SetBevelColor(v.AsColor()); })
      .Prop<TQzPanel>(L"BevelWidth", [](TQzPanel& x, V v) { x.SetBevelWidth(v.AsInt()); })
      .Prop<TQzPanel>(L"BorderWidth", [](TQzPanel& x, V v) { x.SetBorderWidth(v.AsInt()); })
      .Prop<TQzPanel>(L"Spacer", [](TQzPanel& x, V v) { x.SetSpacer(v.AsBool()); })
      .Prop<TQzPanel>(L"Gradient.Enabled", [](TQzPanel& x, V v) { x.Gradient().SetEnabled(v.AsBool()); })
      .Prop<TQzPanel>(L"Gradient.FadeColor", [](TQzPanel& x, V v) { x.Gradient().SetFadeColor(v.AsColor()); })
      .Prop<TQzPanel>(L"Gradient.Direction", [](TQzPanel& x, V v) {
        x.Gradient().SetDirection(v.AsEnum<TQzGradientDirection>({{L"dgHorizontal", dgHorizontal},
                                                                  {L"dgVertical", dgVertical},
                                                                  {L"dgRadial", dgRadial},
                                                                  {L"dgButtonized", dgButtonized}}));
      });
  r.Register<TQzCompCollector>(L"TQzCompCollector", L"TComponent");
}

}  // namespace

void RegisterComponentClasses() {
  static const bool done = [] {
    ui::ClassRegistry& r = ui::ClassRegistry::Instance();
    RegisterPanel(r);
    return true;
  }();
  (void)done;
}

}  // namespace qrl
