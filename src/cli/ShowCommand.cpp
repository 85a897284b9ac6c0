// controller-cli show new -o FILE: writes a new show of the outdoor controller.
#include "cli/CliCommand.h"

#include "core/events/ShowFile.h"

#include <iostream>

namespace ctl::cli {
namespace {

void setupShow(CLI::App& app) {
    CLI::App* show = app.add_subcommand("show", "Show files of the outdoor controller");
    show->require_subcommand(1);

    auto output = std::make_shared<std::string>();
    CLI::App* created = show->add_subcommand("new", "Write a new show: 32 channels, default names, empty programs");
    created->add_option("-o,--output", *output, "Show file to write")->required();
    created->callback([output] {
        ShowImage image;
        ShowModel model;
        newShow(image, model);
        if (auto saved = saveShow(*output, image); !saved) throw CommandFailed(saved.error().message);
        std::cout << "Wrote a new show to " << *output << " (" << image.bytes.size() << " bytes).\n";
    });
}

const bool registered = registerCommand({"show", &setupShow});

} // namespace
} // namespace ctl::cli
