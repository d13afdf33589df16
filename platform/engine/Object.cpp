/*
 * Constructors draw instance ids from one shared counter starting at 1, so no object gets 0.
 */
#include "platform/engine/Object.h"

namespace engine {
namespace {
uint64_t nextObjectId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : id_(nextObjectId()) {}
Object::Object(std::string name) : name_(std::move(name)), id_(nextObjectId()) {}

}  // namespace engine
