/*
 * The Add methods merge what an installation did into the record, matching names and paths without
 * regard to case so that a repeat adds no second entry. A repeated folder or key is left as it is,
 * a repeated file gets its new size and hash, and AddValue combines the old and the new entry.
 */
#include "core/install_record.h"

#include <algorithm>

#include "core/list_entries.h"
#include "core/ordinal_case.h"

namespace qrl {

namespace {

// The pointer goes into the vector and is good only until the vector next grows.
template <typename T, typename Same>
T* FindIn(std::vector<T>& items, Same same) {
  const auto it = std::find_if(items.begin(), items.end(), same);
  return it == items.end() ? nullptr : &*it;
}

}  // namespace

void InstallRecord::AddFolder(const std::wstring& path) {
  if (!FindIn(folders, [&](const std::wstring& f) { return EqualsOrdinalNoCase(f, path); })) folders.push_back(path);
}

void InstallRecord::AddKey(const RecordedKey& key) {
  if (!FindIn(keys, [&](const RecordedKey& k) { return k.root == key.root && EqualsOrdinalNoCase(k.path, key.path); }))
    keys.push_back(key);
}

void InstallRecord::AddFile(const RecordedFile& file) {
  if (RecordedFile* old = FindIn(files, [&](const RecordedFile& f) { return EqualsOrdinalNoCase(f.path, file.path); })) {
    old->size = file.size;
    old->sha256 = file.sha256;
    return;
  }
  files.push_back(file);
}

void InstallRecord::AddValue(RecordedValue value) {
  if (value.kind == ValueKind::List) {
    const std::wstring before = value.before ? TextOf(*value.before).value_or(L"") : L"";
    value.entries = AddedListEntries(before, TextOf(value.after).value_or(L""));
  }
  RecordedValue* old = FindIn(values, [&](const RecordedValue& v) {
    return v.root == value.root && EqualsOrdinalNoCase(v.key, value.key) && EqualsOrdinalNoCase(v.name, value.name);
  });
  if (!old) {
    values.push_back(std::move(value));
    return;
  }
  const bool untouchedSince = value.before && *value.before == old->after;
  // The value found is the one the last installation left, so the state before that installation
  // remains the one to go back to.
  if (untouchedSince) {
    value.before = old->before;
  } else if (value.kind == ValueKind::List && value.before) {
    // Changed by someone in between: that text is the one to go back to,
    // without what the earlier installation had added to it.
    if (const auto text = TextOf(*value.before))
      value.before = StringData(RemoveListEntries(*text, old->entries), value.before->type);
  }
  // Entries an earlier run added may not count as added this time, so they are carried over;
  // without them, a later RemoveListEntries here would leave them in the text to go back to.
  for (const std::wstring& entry : old->entries)
    if (std::none_of(value.entries.begin(), value.entries.end(), [&](const std::wstring& e) { return EqualsOrdinalNoCase(e, entry); }))
      value.entries.push_back(entry);
  *old = std::move(value);
}

}  // namespace qrl
