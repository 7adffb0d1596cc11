/*
 * Keeps one source of last words in a global that an atexit handler reads. Each new LastWords
 * replaces the words, and destruction clears them, so afterwards nothing is printed.
 */
#include "platform/last_words.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zr {

namespace {
std::function<QString()>* gWords = nullptr;

void SayLastWords() {
    if (!gWords || !*gWords) return;
    const QString text = (*gWords)();
    if (!text.isEmpty()) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}
} // namespace

LastWords::LastWords(std::function<QString()> words) {
    // The function-local static registers the handler only once, however many objects are made.
    static const bool registered = std::atexit(SayLastWords) == 0;
    (void)registered;
    delete gWords;
    gWords = new std::function<QString()>(std::move(words));
}

LastWords::~LastWords() {
    delete gWords;
    gWords = nullptr;
}

} // namespace zr
