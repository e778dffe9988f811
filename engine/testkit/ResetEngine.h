#pragma once

namespace engine::testkit {

// Empties every engine service between tests without destroying any of them.
void resetEngine();

}  // namespace engine::testkit
