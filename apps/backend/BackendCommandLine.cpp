/*
 * Turns the service's option table into command-line options, then lays the values that were typed
 * over those of the config file. Config reads what Parse has filled in, so Parse must come first.
 */
#include "apps/backend/BackendCommandLine.hpp"

#include "engine/cli/CommandLine.hpp"

BackendCommandLine::BackendCommandLine() {
    app.add_option("--config", configFile,
                   "a JSON file setting any option by its name without the dashes; the command "
                   "line wins over it");
    for (const backend::ServiceConfig::Option& option : backend::ServiceConfig::Options()) {
        const std::string name = std::string("--") + option.name;
        // Indexing values creates the string that CLI11 fills by reference; std::map keeps that
        // reference valid as more entries are added.
        declared.emplace_back(option.name,
                              option.flag ? app.add_flag(name, option.help)
                                          : app.add_option(name, values[option.name], option.help));
    }
}

std::optional<int> BackendCommandLine::Parse(int argc, const char* const* argv) {
    return engine::CommandLine::Parse(app, argc, argv);
}

backend::ServiceConfig BackendCommandLine::Config() const {
    backend::ServiceConfig config;
    if (!configFile.empty()) config.ApplyFile(configFile);
    for (const auto& [name, option] : declared) {
        // Skipped so that an option not typed leaves the file's value or the default standing.
        if (option->count() == 0) continue;
        // A minimum of 0 marks a flag, which has no entry in values.
        if (option->get_expected_min() == 0)
            config.Set(name, option->as<bool>() ? "true" : "false");
        else
            config.Set(name, values.at(name));
    }
    return config;
}
