/*
 * Registers the pak subcommand with five subcommands of its own and turns their parsed arguments
 * into UPak calls. The callbacks share ownership of the variables that CLI11 fills, so these
 * outlive AddPakCommand. Creating a pack first checks how the options combine and may read a
 * version table from JSON; the other subcommands open an existing pack file. Errors are thrown to
 * the caller of the parser.
 */
#include "pak_command.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "resources/upak.h"

namespace vantor::tool {

namespace fs = std::filesystem;

namespace {

struct CreateArgs {
    // An empty name or versions means that the option was not given; RunCreate tests for that.
    std::string dir, out, key, ext = ".tup", name, versions;
    std::uint32_t version = 0;
    bool split = false, listedOnly = false;
    std::vector<std::string> filter, encrypt;
};

// A JSON object from "/" + the lower-cased relative name to a version number.
PakVersionTable ReadVersionTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open the version table");
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // Rethrown with the path in front, since the parser's own message does not know which file
        // it was reading.
        throw std::runtime_error(path + ": " + e.what());
    }
    if (!json.is_object()) throw std::runtime_error(path + ": the version table must be a JSON object");
    PakVersionTable table;
    for (auto& [name, value] : json.items()) {
        // The range is tested on the 64-bit value because the narrowing read below would wrap:
        // 4294967296 would become 0. Negative numbers and fractions already fail the unsigned
        // test.
        if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 0xFFFFFFFFu) {
            throw std::runtime_error(fmt::format("{}: the version of {} is not a 32-bit unsigned number", path, name));
        }
        // Names are stored as written; nothing here lower-cases them, so the JSON must already
        // hold them in that form.
        table[name] = value.get<std::uint32_t>();
    }
    return table;
}

void RunCreate(const CreateArgs& a) {
    PakBuildOptions options;
    options.key = a.key;
    options.defaultVersion = a.version;
    options.filterFiles = a.filter;
    options.encryptFiles = a.encrypt;
    // Left unset without --versions, which the --listed-only check relies on to tell a missing
    // table from a given one.
    if (!a.versions.empty()) options.versionFiles = ReadVersionTable(a.versions);
    // Both combination checks come before the output folder is created, so a refused call leaves
    // no folder behind.
    if (a.listedOnly && !options.versionFiles) throw std::runtime_error("--listed-only needs --versions");
    if (!a.name.empty() && !a.listedOnly) throw std::runtime_error("--name needs --listed-only");
    fs::create_directories(a.out);
    if (a.listedOnly) {
        // Without --name the pack is named after the default version, so --version 7 gives "7".
        UPak::CreatePakFromDirectory2(a.dir, a.out, options, a.name.empty() ? std::to_string(a.version) : a.name,
                                      a.split, a.ext);
    } else {
        UPak::CreatePakFromDirectory(a.dir, a.out, options, a.split, a.ext);
    }
}

void RunList(const std::string& file) {
    auto pak = UPak::CreateFromFile(file);
    for (const auto& e : pak.GetAllEntries())
        std::cout << e.filename << '\t' << e.version << '\t' << int{e.isEncrypt} << '\t' << e.length << '\n';
}

void RunRemove(const std::string& file, const std::string& name) {
    auto pak = UPak::CreateFromFile(file);
    // Looked up first so that an absent name ends in an error that names the pack, before
    // RemoveFile is called.
    if (!pak.GetFile(name)) throw std::runtime_error(file + ": no entry named " + name);
    pak.RemoveFile(name);
}

}  // namespace

void AddPakCommand(CLI::App& app) {
    auto* pak = app.add_subcommand("pak", "Make, list, extract and edit pack files");
    // Exactly one subcommand must follow, so a bare "pak" is a parse error instead of a silent
    // success.
    pak->require_subcommand(1);

    auto create = std::make_shared<CreateArgs>();
    auto* c = pak->add_subcommand("create", "Pack a folder of built resources");
    // The folder check runs while parsing, so a wrong DIR is reported before RunCreate starts.
    c->add_option("DIR", create->dir, "Folder to pack")->required()->check(CLI::ExistingDirectory);
    c->add_option("--out", create->out, "Folder that receives the pack(s)")->required();
    c->add_option("--key", create->key, "Pack key: 16, 24 or 32 characters")->required();
    c->add_option("--version", create->version, "Version of the files the table does not name")->required();
    c->add_option("--ext", create->ext, "Extension of the single pack (.tup, or .npak for an update)");
    c->add_option("--name", create->name, "With --listed-only: name of the pack (default: the version)");
    c->add_option("--versions", create->versions, "JSON object: \"/\" + lower-case name -> version");
    c->add_flag("--listed-only", create->listedOnly, "Pack only the files the version table names");
    c->add_flag("--split", create->split, "One pack per folder, named after the folder, \"base\" for the root");
    c->add_option("--filter", create->filter, "Relative name to leave out (repeatable)");
    c->add_option("--encrypt", create->encrypt, "Relative name whose data is enciphered (repeatable)");
    c->callback([create] { RunCreate(*create); });

    // One string serves list, extract, add and remove. They can share it because only one
    // subcommand is accepted per run.
    auto file = std::make_shared<std::string>();
    auto* l = pak->add_subcommand("list", "Print name, version, encipher flag and length of each record");
    l->add_option("FILE", *file, "Pack file")->required();
    l->callback([file] { RunList(*file); });

    auto target = std::make_shared<std::string>();
    auto* x = pak->add_subcommand("extract", "Write every record, as stored, into a folder");
    x->add_option("FILE", *file, "Pack file")->required();
    x->add_option("DIR", *target, "Folder to extract into")->required();
    // The pack is opened inside the callback because the path is still empty while the options are
    // being declared.
    x->callback([file, target] { UPak::CreateFromFile(*file).SaveToDirectory(*target); });

    struct AddArgs {
        std::string source, name;
        // A record added without --version gets version 0.
        std::uint32_t version = 0;
        bool encrypt = false;
    };
    auto add = std::make_shared<AddArgs>();
    auto* a = pak->add_subcommand("add", "Add a file, replacing the record of that name");
    a->add_option("FILE", *file, "Pack file")->required();
    a->add_option("SOURCE", add->source, "File to add")->required()->check(CLI::ExistingFile);
    a->add_option("NAME", add->name, "Name in the pack")->required();
    a->add_option("--version", add->version, "Version of the record");
    a->add_flag("--encrypt", add->encrypt, "Encipher the data");
    a->callback(
        [file, add] { UPak::CreateFromFile(*file).AddFile(add->source, add->name, add->version, add->encrypt); });

    auto name = std::make_shared<std::string>();
    auto* r = pak->add_subcommand("remove", "Remove the record of a name");
    r->add_option("FILE", *file, "Pack file")->required();
    r->add_option("NAME", *name, "Name in the pack")->required();
    // Goes through RunRemove, unlike extract and add, which call UPak directly, to get its check
    // for an absent name.
    r->callback([file, name] { RunRemove(*file, *name); });
}

}  // namespace vantor::tool
