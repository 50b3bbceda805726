#pragma once
// The user's Run key as a map, every change recorded: what the programs'
// log-on items write, without the registry.
#include "logon_start.h"

#include <map>
#include <string>
#include <vector>

namespace suite {

class RecordingRunKey : public RunKey {
  public:
    std::map<std::string, std::string> values;
    std::vector<std::string> changes;

    std::optional<std::string> Read(const std::string& name) override {
        const auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool Write(const std::string& name, const std::string& value) override {
        changes.push_back("write " + name + " = " + value);
        values[name] = value;
        return true;
    }
    bool Remove(const std::string& name) override {
        changes.push_back("remove " + name);
        values.erase(name);
        return true;
    }
};

} // namespace suite
