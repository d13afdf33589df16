#pragma once
// A form of named text fields, sent url-encoded in the order added.
#include <string>
#include <utility>
#include <vector>

namespace net {

class Form {
public:
    static constexpr const char* kContentType = "application/x-www-form-urlencoded";

    void addField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    // "name=value&name2=value2", each part form-encoded.
    std::string encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace net
