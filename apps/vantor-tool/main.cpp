// vantor-tool: build and editor steps. Each command adds its own subcommand; its callback does the work and throws
// on failure, which ends the tool with status 1 and one line.
// CLI11's parsing, inlined here, trips GCC 12's null-dereference analysis (a false positive inside std::string).
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

#include "edit_command.h"
#include "pak_command.h"
#include "release_command.h"

namespace {

using AddCommand = void (*)(CLI::App&);

// One line per command.
constexpr AddCommand kCommands[] = {
    vantor::tool::AddPakCommand,
    vantor::tool::AddReleaseCommand,
    vantor::tool::AddEditCommand,
};

int Fail(const char* what) {
    std::cerr << "vantor-tool: " << what << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Vantor build and editor steps"};
    app.require_subcommand(1);
    for (auto add : kCommands) add(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}
