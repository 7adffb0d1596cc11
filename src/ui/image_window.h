// What the main window offers the commands it hosts (files, link, channel lists, service functions): its
// memory image and editors, its language, its Prompter and the guard of a running transfer. The
// commands see the window only through this and the few controls they are handed.
#pragma once

#include <optional>
#include <string>

#include <QString>

#include "image/image_origin.h"
#include "image/tones.h"

class QAction;
class QMenu;
class QWidget;

namespace zr {

class Prompter;
enum class StepKind;  // history/edit_history.h

class ImageWindow {
public:
    // The window itself: parent of the commands, their menus and their dialogs.
    virtual QWidget* windowWidget() = 0;
    virtual Prompter& prompter() const = 0;
    virtual Language language() const = 0;
    // The model chosen in the Model list, as it reads; the one place it is read from.
    virtual std::string chosenModel() const = 0;

    // The window's image; none while the developer panel's memory box holds typed text that is not one.
    virtual std::optional<Image> image() const = 0;
    // The image in hand from now on; the memory box shows its digits.
    virtual void setImage(const Image& image) = 0;
    // The memory box's text: the image's digits, or what was typed into the box.
    virtual QString memoryText() const = 0;
    virtual void setMemoryText(const QString& text) = 0;
    // Shows the memory image in the editors; false (with a message) for an invalid image.
    virtual bool decodeImage() = 0;
    // Writes the editors back into the image; false when the caller's write or save must not go on.
    virtual bool encodeImage() = 0;

    // True (and the busy message shown) while a transfer runs: commands that change the image wait.
    virtual bool refuseWhileTransferring() = 0;
    // Where the image came from and what its checks said then (a damaged one: Write, Save, paste and
    // import ask first). Set when an image comes in; edits keep it.
    virtual ImageOrigin imageOrigin() const = 0;
    virtual void setImageOrigin(const ImageOrigin& origin) = 0;
    // The image as it stands is what a file or the radio holds (read, opened, saved, written): Exit
    // ends without asking until it changes again.
    virtual void markImageKept() = 0;

    // Undo: a command that changed the image or the editors records one step; one that only re-encoded
    // or re-decoded them rebaselines.
    virtual void recordStep(StepKind kind, int count = 0, const std::string& file = {}) = 0;
    virtual void rebaselineUndo() = 0;

protected:
    ~ImageWindow() = default;
};

// The File menu as commands extend it: their entries go before `tail` (the separator above Exit), and
// they follow `chinese`, the language menu item, when it is toggled.
struct FileMenuSeam {
    QMenu* file = nullptr;
    QAction* tail = nullptr;
    QAction* chinese = nullptr;
};

} // namespace zr
