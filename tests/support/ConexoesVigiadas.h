#pragma once

namespace kelmo::test {

// A connection Qt cannot make when the program runs (a signal or slot that is not
// there, arguments that do not match) is a fault: from the first test context of a
// test function on, Qt's warning fails the function that made it. (Every test
// program also fails as a whole when such a warning is printed; see tests/CMakeLists.txt.)
void vigiaConexoes();

} // namespace kelmo::test
