// The two progress forms, the copy stage's and the uninstaller's, as their
// shared base makes them from their form files: the fields bound, the bar at
// its start, no file shown, and the timer armed only once the form shows.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "core/encoding.h"
#include "engine/frm_copiar.h"
#include "engine/frm_desinstalar.h"

namespace qrl {
namespace {

TEST(ProgressStageForms, BothAreMadeAlikeFromTheirFormFiles) {
  std::unique_ptr<ProgressStageForm> forms[] = {std::make_unique<TFrmCopiar>(nullptr),
                                                std::make_unique<TFrmDesinstalar>(nullptr)};
  for (const auto& form : forms) {
    SCOPED_TRACE(TextToUtf8(form->ClassName()));
    ProgressStageForm& f = *form;
    for (ui::Component* field : std::initializer_list<ui::Component*>{
             f.LabAcao, f.LabArquivo, f.NGauge1, f.Timer1, f.MsgDlg1, f.PanCopiar, f.BtnCancelar}) {
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(f.FindComponent(field->Name()), field);
    }
    EXPECT_EQ(f.LabAcao->Name(), L"LabAcao");
    EXPECT_EQ(f.LabArquivo->Caption(), L"") << "no file before the work";
    EXPECT_EQ(f.NGauge1->Position(), 0);
    EXPECT_EQ(f.ClientWidth(), 580);
    EXPECT_EQ(f.ClientHeight(), 400);
    EXPECT_FALSE(f.Timer1->Enabled());
    EXPECT_FALSE(f.HandleAllocated()) << "made without a window";
  }
}

TEST(ProgressStageForms, ShowingArmsTheTimerAndTheCopyFormForgetsACancel) {
  TFrmCopiar copiar(nullptr);
  copiar.CopyCancelled = true;
  copiar.Show();
  EXPECT_TRUE(copiar.Timer1->Enabled());
  EXPECT_FALSE(copiar.CopyCancelled);
  copiar.Timer1->SetEnabled(false);  // the work is not for this test

  TFrmDesinstalar desinstalar(nullptr);
  desinstalar.Show();
  EXPECT_TRUE(desinstalar.Timer1->Enabled());
  desinstalar.Timer1->SetEnabled(false);
}

}  // namespace
}  // namespace qrl
