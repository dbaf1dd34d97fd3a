/*
 * Loads a form text holding one component and checks that the form creates it by class name, owns
 * it and applies its stored property.
 */
#include <gtest/gtest.h>

#include <memory>

#include "components/qz_lib_functions.h"
#include "ui/form.h"
#include "ui/form_reader.h"

namespace qrl {
namespace {

TEST(TQzLibFunctions, IsCreatedFromAFormFileAndOwnedByTheForm) {
  // Registered before the load, so that the class named in the text is known.
  RegisterQzLibFunctions(ui::ClassRegistry::Instance());
  auto form = std::make_unique<ui::Form>(nullptr);
  form->LoadFormText(
      L"object FrmMain: TForm\n"
      L"  object LibFunctions2: TQzLibFunctions\n"
      L"    Tag = 3\n"
      L"  end\n"
      L"end\n");
  auto* lib = dynamic_cast<TQzLibFunctions*>(form->FindComponent(L"LibFunctions2"));
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->Owner(), form.get());
  EXPECT_EQ(lib->ClassName(), L"TQzLibFunctions");
  EXPECT_EQ(lib->Tag(), 3);
}

}  // namespace
}  // namespace qrl
