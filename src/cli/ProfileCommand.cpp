// controller-cli profile dump|build|convert|listing: projector profiles offline.
//
//   profile dump FILE --model 16ch|20ch|32ch [--language hu|en|de|fr|nl]
//       the profile the editor of that model holds after importing FILE onto a new
//       profile, as JSON on standard output
//   profile build FILE.json -o OUT.bin     the layout of the JSON's model
//   profile convert IN.bin --model M -o OUT.bin     dump, then build
//   profile listing IN.bin -o OUT.txt      the text listing (16-channel model)
#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

#include "cli/TerminalText.h"
#include "cli/LanguageOption.h"
#include "cli/JsonFields.h"
#include "cli/ProfileJson.h"

#include "core/projector/ProfileImport.h"
#include "core/projector/ProfileListing.h"
#include "core/formats/FileIo.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace ctl::cli {
namespace {

// The --model check accepts just these ids, and chosenModel dereferences the lookup without a
// test, so each id here must be known to profileModelFromId.
std::vector<std::string> modelIds() { return {"16ch", "20ch", "32ch"}; }

// Notes go to standard error, so the JSON that dump prints on standard output stays parseable.
void printNotes(const std::string& file, const std::vector<std::string>& notes) {
    for (const auto& note : notes) {
        std::cerr << "controller-cli: note: " << terminalText(file) << ": " << terminalText(note) << "\n";
    }
}

// The profile an editor of `model` holds after importing `path` onto a new profile.
ProjectorProfile importOntoNewProfile(const std::string& path, ProfileModel model, Language language) {
    // The import fills this profile in place. Failure has two layers: an error in outcome when the
    // import itself fails, and a status when it ran but the model has no reader for the file or
    // does not recognise it.
    ProjectorProfile profile(model);
    auto outcome = importProfileFile(profile, path, language);
    if (!outcome) throw CommandFailed(outcome.error().message);
    const std::string modelId(limitsOf(model).id);
    switch (outcome->status) {
    case ImportStatus::Imported: break;
    case ImportStatus::NoReader:
        throw CommandFailed("\"" + path + "\" is a one-projector file of a controller whose layout the " +
                            modelId + " editor has no reader for");
    case ImportStatus::NotRecognised:
        throw CommandFailed("\"" + path + "\" is not a projector profile the " + modelId + " editor reads");
    }
    // Reached with Imported only, as the other two statuses throw.
    printNotes(path, outcome->notes);
    return profile;
}

// These notes come from turning the profile into JSON and are separate from those of the import; a
// run can print both sets.
nlohmann::ordered_json dumpJson(const ProjectorProfile& profile, const std::string& path) {
    std::vector<std::string> notes;
    auto json = profileToJson(profile, notes);
    printNotes(path, notes);
    return json;
}

// source only names the origin in the message; for convert it is the imported profile file, not a
// JSON file.
ProjectorProfile buildFromJson(const nlohmann::ordered_json& json, const std::string& source) {
    auto profile = profileFromJson(json);
    if (!profile) throw CommandFailed("\"" + source + "\": " + profile.error().message);
    // profile is the wrapper around the result, so its content is moved out explicitly instead of
    // being copied.
    return std::move(*profile);
}

void writeProfile(const ProjectorProfile& profile, const std::string& output) {
    auto file = exportProfileFile(profile, output);
    if (!file) throw CommandFailed(file.error().message);
    if (file->commentCut)
        std::cerr << "controller-cli: note: the comment did not fit the file header and was cut\n";
    std::cout << "Wrote " << output << " (" << file->bytes.size() << " bytes, "
              << profileLayoutName(profile.limits().layout) << " layout).\n";
}

// One object backs the four subcommands set up below, which works because a run takes exactly one
// of them.
struct ProfileOptions {
    std::string input;
    std::string output;
    std::string model;
    std::string language = "en";
};

ProfileModel chosenModel(const ProfileOptions& o) { return *profileModelFromId(o.model); }
// Needs no test because the option check admits only codes of the table, and the default "en" is
// one of them.
Language chosenLanguage(const ProfileOptions& o) { return *languageFromCode(o.language); }

void addModelOption(CLI::App& command, ProfileOptions& o) {
    command.add_option("--model", o.model, "Editor model")->required()->check(CLI::IsMember(modelIds()));
}

void addLanguageOption(CLI::App& command, ProfileOptions& o) {
    command.add_option("--language", o.language, "Interface language (picks the genius name slot)")
        ->check(CLI::IsMember(languageCodeList()));
}

void setupProfile(CLI::App& app) {
    CLI::App* profile = app.add_subcommand("profile", "Projector profiles: inspect as JSON, build, convert, list");
    // Exactly one subcommand per run: a bare "profile" is a usage error.
    profile->require_subcommand(1);
    auto o = std::make_shared<ProfileOptions>();

    CLI::App* dump = profile->add_subcommand(
        "dump", "Print as JSON the profile an editor model holds after importing FILE onto a new profile");
    dump->add_option("FILE", o->input, "Profile file")->required();
    addModelOption(*dump, *o);
    addLanguageOption(*dump, *o);
    dump->callback([o] {
        const auto p = importOntoNewProfile(o->input, chosenModel(*o), chosenLanguage(*o));
        std::cout << dumpJson(p, o->input).dump(2) << "\n";
    });

    CLI::App* build = profile->add_subcommand("build", "Write the profile file of a JSON profile's model");
    build->add_option("FILE", o->input, "JSON profile")->required();
    build->add_option("-o,--output", o->output, "Profile file to write")->required();
    build->callback([o] {
        // Comes before the read and the write, so that naming the input as the output stops the
        // run with the file still intact.
        refuseOutputThatIsAnInput(o->output, {o->input});
        // The limit is 16 * 2^20 = 16 777 216 bytes; a longer file is refused before it is parsed.
        writeProfile(buildFromJson(readJsonFile(o->input, 16u << 20, "a profile"), o->input), o->output);
    });

    CLI::App* convert = profile->add_subcommand(
        "convert", "Import a profile file into an editor model and write that model's layout");
    convert->add_option("IN", o->input, "Profile file")->required();
    addModelOption(*convert, *o);
    addLanguageOption(*convert, *o);
    convert->add_option("-o,--output", o->output, "Profile file to write")->required();
    convert->callback([o] {
        refuseOutputThatIsAnInput(o->output, {o->input});
        const auto p = importOntoNewProfile(o->input, chosenModel(*o), chosenLanguage(*o));
        // Takes the profile through the same JSON as dump and build, but in memory, so what the
        // JSON does not carry cannot reach the output file.
        writeProfile(buildFromJson(dumpJson(p, o->input), o->input), o->output);
    });

    CLI::App* listing = profile->add_subcommand("listing", "Write the text listing of a profile (16-channel model)");
    listing->add_option("IN", o->input, "Profile file")->required();
    listing->add_option("-o,--output", o->output, "Text file to write")->required();
    addLanguageOption(*listing, *o);
    listing->callback([o] {
        refuseOutputThatIsAnInput(o->output, {o->input});
        // The model is fixed here, so listing has no --model option, and a file that the
        // 16-channel editor does not read is refused.
        const auto p = importOntoNewProfile(o->input, ProfileModel::Channels16, chosenLanguage(*o));
        if (auto written = exportListingFile(p, o->output); !written) throw CommandFailed(written.error().message);
        std::cout << "Wrote " << o->output << ".\n";
    });
}

// This registration creates the "profile" subcommand that import-qxf looks up and extends, so it
// has to be set up first.
const bool profileCommandRegistered = registerCommand({"profile", &setupProfile});

} // namespace
} // namespace ctl::cli
