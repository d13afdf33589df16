#pragma once
// An error record collected and reported by SDK operations.
#include <string>

class MavError {
public:
    MavError(int code, std::string errMsg, std::string desc = {})
        : code_(code), errMsg_(std::move(errMsg)), desc_(std::move(desc)) {}

    int code() const { return code_; }
    const std::string& errMsg() const { return errMsg_; }
    // Where the error arose (a class or advertiser name).
    const std::string& desc() const { return desc_; }

    // "code:<code> errMsg:<errMsg>"; desc is not part of it.
    std::string toString() const { return "code:" + std::to_string(code_) + " errMsg:" + errMsg_; }

private:
    int code_;
    std::string errMsg_;
    std::string desc_;
};
