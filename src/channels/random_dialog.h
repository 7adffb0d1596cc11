// The random channel generator window `Dialog`: fills all 16 channels of the channel grid with random or
// increasing frequencies, tones by one of nine modes, and one power level and signalling pair.
#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "channels/random_generator.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zr {

class ChannelGridEditor;

// Where a window of `size` goes beside `owner` on `screen` (all frame rectangles): to its right, else to
// its left, else on the side with more room, held inside the screen; top edges level where they fit.
QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& screen);

class Dialog : public QDialog {
    Q_OBJECT
public:
    // Texts in `lang` (the main window's language when it opens); writes straight into `grid`, which
    // must outlive the window. Shown without blocking anything; deletes itself when closed. Without a
    // `random` source, one seeded from the clock.
    Dialog(ChannelGridEditor& grid, Language lang, std::unique_ptr<RandomSource> random = nullptr,
           QWidget* parent = nullptr);
    ~Dialog() override;

    QLineEdit* Text1; // start frequency
    // 0 tone mode, 1 power, 2 receive signalling, 3 transmit signalling, 4 step (editable), 5 tone picker.
    // Object names Combo1_0 ... Combo1_5.
    std::array<QComboBox*, 6> Combo1;
    std::array<QLabel*, 6> Label; // object names Label1 ... Label6
    QPushButton* RondomFrequ;
    QPushButton* OKButton;
    QPushButton* RondomDQT;
    QPushButton* CancelButton;

public slots:
    void RondomFrequ_Click();
    void OKButton_Click();
    void RondomDQT_Click();
    void CancelButton_Click();
    void Text1_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The first showing goes beside the main window: over it, the window would hide the grid it fills.
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void SetDialogChinese();
    void SetDialogEnglish();
    void setTexts(Language lang);
    void RandomFrequencies();
    void IncreasingFrequencies();
    void FillChannelAttributes();
    void writeFrequencies(const ChannelTexts& frequencies);
    void writeCell(int row, int column, const std::string& text);

    ChannelGridEditor& grid_;
    Language language_;
    std::unique_ptr<RandomSource> random_;
    bool placed_ = false;
};

} // namespace zr
