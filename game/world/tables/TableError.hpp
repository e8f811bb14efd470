#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// A content table that cannot be used: names the file, the entry and the field at fault, so
// that a role can refuse to start with a precise message. Loading the tables reports every fault
// of a step (reading, references, the check) in one error, a line each.
class TableError : public std::runtime_error {
public:
    struct Fault {
        std::string file;
        std::string entry;
        std::string field;
        std::string detail;
    };

    TableError(std::string file, std::string entry, std::string field, const std::string& detail);
    // `faults` is not empty.
    explicit TableError(std::vector<Fault> faults);

    // The first fault's.
    const std::string& File() const { return faults.front().file; }
    const std::string& Entry() const { return faults.front().entry; }
    const std::string& Field() const { return faults.front().field; }
    const std::vector<Fault>& Faults() const { return faults; }

private:
    std::vector<Fault> faults;
};

}  // namespace game
