// Decisions of the setup wizard that need no window: what each page arrival
// does to the subtitle and buttons, which start check fails, which folder
// the folder dialog accepts, the summary text, and how the sorted component
// list maps back to the descriptor's entries.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qrl {

// The wizard's pages, in order.
enum WizardPage { kPageWelcome = 0, kPageLicense, kPageDestination, kPageComponents, kPageSummary };
constexpr int kWizardPageCount = 5;

// What arriving at a page sets.
struct PageArrival {
  const wchar_t* subtitleKey;  // message key of the header subtitle
  bool backEnabled;
  bool isLast;               // next button reads "&Instalar" and the summary is rebuilt
  bool requireAgreement;     // agreement box unchecked, next button disabled until checked
  bool requireCheckedItem;   // next button disabled while no component is checked
};
PageArrival ArriveAtPage(int page);

// Whether the next button is enabled on page, given the agreement box and
// whether any component is checked.
bool NextEnabled(int page, bool agreementChecked, bool anyComponentChecked);

// The start checks, in the order they are made.
enum class StartCheck { Ok, DescriptorDamaged, IdeMissing, PackageMissing };
// A version without a row in the version table (8 and 13 included) has no
// IDE to install into and counts as a damaged descriptor.
StartCheck CheckStart(int ideVersion, std::size_t unitFileCount, std::size_t componentNameCount,
                      std::wstring_view ideRootDir, bool packageFilePresent);

// The folder dialog accepts only "X:\..." with no character that Windows
// forbids in names, no empty, "." or ".." component, and no component
// ending in a blank or a dot.
bool IsAcceptableInstallDir(std::wstring_view path);

// The folder the folder dialog's list opens on for a destination: the
// destination itself, or with its last components cut one by one until
// folderExists accepts it; empty when nothing of it exists.
std::wstring NearestExistingFolder(std::wstring_view path,
                                   const std::function<bool(const std::wstring&)>& folderExists);

// Replaces the %s of text in order by args; further %s stay as they are.
std::wstring FillPlaceholders(std::wstring_view text, const std::vector<std::wstring>& args);

// "A;B;" for the checked names, in list order.
std::wstring JoinCheckedNames(const std::vector<std::wstring>& names, const std::vector<bool>& checked);

// For each item of the sorted list, the index of the descriptor entry it
// shows (names compared exactly; repeated names are taken in descriptor
// order), or -1 for an item no entry names.
std::vector<int> MapItemsToEntries(const std::vector<std::wstring>& items,
                                   const std::vector<std::wstring>& componentNames);

// The list's items: the names sorted as the list sorts them (case-insensitive,
// stable).
std::vector<std::wstring> SortedComponentItems(std::vector<std::wstring> names);

}  // namespace qrl
