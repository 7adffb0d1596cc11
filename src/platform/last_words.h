// Words for stderr when the program is ended from inside a library, where no event loop runs again: Qt's
// platform plugin calls exit() when the display goes away (the X server ends). Armed while the object
// lives; an end through main's return says nothing here.
#pragma once

#include <QString>
#include <functional>

namespace zr {

class LastWords {
public:
    // words: the line to print (empty: nothing to say), asked at the moment the program ends.
    explicit LastWords(std::function<QString()> words);
    ~LastWords();
    LastWords(const LastWords&) = delete;
    LastWords& operator=(const LastWords&) = delete;
};

} // namespace zr
