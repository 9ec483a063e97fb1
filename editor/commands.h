// The commands of the creator's two panels, each beside the rule that says when its widget may
// be used, in the tables of menu_commands.cpp and page_commands.cpp.
#pragma once
#include <cstddef>

#include "editor/command_id.h"
#include "editor/confirm_kind.h"

namespace editor {

class Table;

struct Command {
  CommandId id;
  void (*run)(Table& table, CommandId id);
  bool (*enabled)(const Table& table, CommandId id);  // nullptr: no per-frame rule
  ConfirmKind confirm;  // kNoConfirm, or the dialog the settings may put before it
};

struct CommandRows {
  const Command* rows;
  size_t count;
};

template <size_t N>
constexpr CommandRows RowsOf(const Command (&rows)[N]) {
  return {rows, N};
}

// The row of `id` in the tables, or nullptr.
template <size_t N>
const Command* FindRow(const CommandRows (&tables)[N], CommandId id) {
  for (const CommandRows& table : tables) {
    for (size_t i = 0; i < table.count; ++i) {
      if (table.rows[i].id == id) {
        return &table.rows[i];
      }
    }
  }
  return nullptr;
}

// Calls setEnabled(id, answer) for each row that has a rule, in table order.
template <size_t N, class SetEnabled>
void ApplyRules(const CommandRows (&tables)[N], const Table& owner, SetEnabled setEnabled) {
  for (const CommandRows& table : tables) {
    for (size_t i = 0; i < table.count; ++i) {
      const Command& row = table.rows[i];
      if (row.enabled != nullptr) {
        setEnabled(row.id, row.enabled(owner, row.id));
      }
    }
  }
}

// nullptr for an id the panel does not have.
const Command* FindMenuCommand(CommandId id);
const Command* FindPanelCommand(CommandId id);
// The menu's rules, then the pages'; they set the widgets' enabled flags.
void ApplyMenuRules(Table& table);
void ApplyPanelRules(Table& table);

}  // namespace editor
