#pragma once

namespace kelmo {

// Qt SQL (6.4) notes its cleanup for the application's end the first time it looks
// up its registry of drivers, with a flag it reads and sets without a lock. Two
// threads that make their first connections at the same moment can each note it;
// at the end the cleanup then runs twice, and the second run notes it again at
// every turn, so the program never ends (stuck in the cleanup of Qt SQL, in free()
// most of the time). Called before every connection is made: the first look-up is
// done once, by one thread, before any other thread reaches the registry.
void preparaQtSql();

} // namespace kelmo
