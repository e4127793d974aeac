// The process environment as the programs may see it: variables and where
// the running program lives.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace talemo {

class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
  // Sets a variable for this program and the programs it starts.
  virtual void Set(const std::string& name, const std::string& value) = 0;
  // Host directory of the running program, without a trailing slash; empty
  // when unknown.
  virtual std::string ProgramDirectory() const = 0;
};

// The real process environment.
class HostEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) const override;
  void Set(const std::string& name, const std::string& value) override;
  std::string ProgramDirectory() const override;
};

// A fixed set of variables, for tests.
class FixedEnvironment : public Environment {
 public:
  std::map<std::string, std::string> variables;
  std::string program_directory;
  std::optional<std::string> Get(const std::string& name) const override {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  }
  void Set(const std::string& name, const std::string& value) override { variables[name] = value; }
  std::string ProgramDirectory() const override { return program_directory; }
};

}  // namespace talemo
