/*
 * Builds the printed form from the setting's name alone, and streams that same text.
 */
#include "engine/services/Secret.hpp"

#include <ostream>

namespace engine {

std::string Secret::redacted() const { return "<secret " + name_ + ">"; }

std::ostream& operator<<(std::ostream& out, const Secret& secret) { return out << secret.redacted(); }

}  // namespace engine
