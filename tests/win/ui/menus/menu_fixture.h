// A form with a menu bar and a pop-up menu read from form-file text, and the
// messages the platform sends for owner-drawn items, sent the same way.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <set>
#include <string>

#include "ui/form.h"
#include "ui/gdi/bitmap.h"
#include "ui/menus/menu.h"
#include "win/support/pixels.h"
#include "win/ui/test_support.h"

namespace qrl::test {

inline constexpr const wchar_t* kMenuForm = LR"(object FrmMenu: TForm
  Caption = 'Menus'
  ClientWidth = 320
  ClientHeight = 200
  Menu = MnuMain
  object MnuMain: TMainMenu
    object MniArquivo: TMenuItem
      Caption = '&Arquivo'
      object MniAbrir: TMenuItem
        Caption = '&Abrir'
        ShortCut = 16463
        Default = True
        OnClick = ItemClick
      end
      object MniSalvar: TMenuItem
        Caption = '&Salvar'
        ShortCut = 'Ctrl+S'
        Enabled = False
        OnClick = ItemClick
      end
      object MniLinha: TMenuItem
        Caption = '-'
      end
      object MniAuto: TMenuItem
        Caption = 'Auto'
        Checked = True
        OnMeasureItem = ItemMeasure
      end
      object MniOculto: TMenuItem
        Caption = 'Oculto'
        Visible = False
      end
    end
    object MniAjuda: TMenuItem
      Caption = 'Aj&uda'
      OnClick = ItemClick
    end
  end
  object MnuPopup: TPopupMenu
    object MniCopiar: TMenuItem
      Caption = 'Copiar'
      OnClick = ItemClick
    end
    object MniColar: TMenuItem
      Caption = 'Colar'
      OnClick = ItemClick
    end
  end
end
)";

// Binds the fixture's handlers and fields, then reads kMenuForm into form.
struct MenuFormParts {
  ui::MainMenu* MnuMain = nullptr;
  ui::PopupMenu* MnuPopup = nullptr;
  ui::MenuItem *MniArquivo = nullptr, *MniAbrir = nullptr, *MniSalvar = nullptr, *MniLinha = nullptr,
               *MniAuto = nullptr, *MniOculto = nullptr, *MniAjuda = nullptr, *MniCopiar = nullptr,
               *MniColar = nullptr;
  std::vector<ui::Component*> clicked;
  int measured = 0;

  void Load(ui::Form& form) {
    form.BindField(L"MnuMain", &MnuMain);
    form.BindField(L"MnuPopup", &MnuPopup);
    form.BindField(L"MniArquivo", &MniArquivo);
    form.BindField(L"MniAbrir", &MniAbrir);
    form.BindField(L"MniSalvar", &MniSalvar);
    form.BindField(L"MniLinha", &MniLinha);
    form.BindField(L"MniAuto", &MniAuto);
    form.BindField(L"MniOculto", &MniOculto);
    form.BindField(L"MniAjuda", &MniAjuda);
    form.BindField(L"MniCopiar", &MniCopiar);
    form.BindField(L"MniColar", &MniColar);
    form.RegisterHandler(L"ItemClick", ui::NotifyEvent([this](ui::Component* s) { clicked.push_back(s); }));
    form.AddHandler(L"ItemMeasure", ui::MenuMeasureEvent([this](ui::Component*, ui::Canvas&, int& w, int& h) {
                      ++measured;
                      w += 1000;
                      h += 100;
                    }));
    form.LoadFormText(kMenuForm);
  }
};

// The size the form answers for an owner-drawn item, as the platform asks.
inline SIZE MeasureThroughForm(ui::Form& form, ui::MenuItem& item) {
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_MENU;
  mis.itemID = item.Command();
  mis.itemHeight = 15;
  mis.itemData = reinterpret_cast<ULONG_PTR>(&item);
  ::SendMessageW(form.Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  return {static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight)};
}

// The item drawn by the form into a bitmap of the given size (first filled
// with `background`), in rect, with the platform's owner-draw state bits.
inline std::unique_ptr<ui::Bitmap> DrawThroughForm(ui::Form& form, ui::MenuItem& item, int width, int height,
                                                   RECT rect, UINT state, Color background = 0xFF00FF) {
  auto bmp = std::make_unique<ui::Bitmap>(width, height);
  HDC dc = bmp->GetCanvas().GetHandle();
  ui::UniqueBrush fill(::CreateSolidBrush(background));
  RECT all{0, 0, width, height};
  ::FillRect(dc, &all, fill.get());
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_MENU;
  dis.itemID = item.Command();
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = state;
  dis.hDC = dc;
  dis.rcItem = rect;
  dis.itemData = reinterpret_cast<ULONG_PTR>(&item);
  ::SendMessageW(form.Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  ::GdiFlush();
  return bmp;
}

using ::qrl::testing::CountColour;

}  // namespace qrl::test
