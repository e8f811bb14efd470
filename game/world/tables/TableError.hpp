#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A content table that cannot be used: names the file, the entry and the field at fault, so
// that a role can refuse to start with a precise message.
class TableError : public std::runtime_error {
public:
    TableError(std::string file, std::string entry, std::string field, const std::string& detail);

    const std::string& File() const { return file; }
    const std::string& Entry() const { return entry; }
    const std::string& Field() const { return field; }

private:
    std::string file;
    std::string entry;
    std::string field;
};

}  // namespace game
