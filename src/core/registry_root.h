// The two registry roots the setup reads, writes and records: its own
// name for them, shared by the decisions in the core, the installation
// record and the engine. The registry manager's wider set of roots maps to
// this one in components/reg_manager.h, and only there.
#pragma once

namespace qrl {

enum class RegistryRoot { CurrentUser, LocalMachine };

}  // namespace qrl
