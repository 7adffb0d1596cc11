// The radio-wide settings page: identity, power save and VOX, the four setting frames with the seven
// trims (each a list and a scroll bar that follow each other), and the serial-number editor.
#pragma once

#include <array>

#include <QWidget>

#include "image/radio_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QKeyEvent;

namespace zr {

class Prompter;

class SettingsPanel : public QWidget {
    Q_OBJECT
public:
    SettingsPanel(Prompter& prompter, QWidget* parent = nullptr);

    // Identity and per-radio choices.
    QLabel* Serial;
    QLabel* SerialNO;
    QLabel* VersionLabel;
    QLabel* Version;
    QLabel* SaveLabel;
    QComboBox* PowerSave;
    QLabel* VoxLabel;
    QComboBox* VOX;

    QGroupBox* PowerFrame;
    std::array<QLabel*, 3> PowerLabel;
    std::array<QComboBox*, 3> Power;          // object names Power0-Power2
    std::array<QScrollBar*, 3> PowerHScroll;  // object names PowerHScroll0-PowerHScroll2

    QGroupBox* SquelchFrame;
    QLabel* SquelchLabel;
    QComboBox* SquelchCombo;
    QScrollBar* SquelchHScroll;

    QGroupBox* OtherFrame;
    QLabel* TOTLabel;
    QComboBox* TOT;
    QLabel* TonesLabel;
    QComboBox* Tones;
    QLabel* LightsLabel;
    QComboBox* Lights;
    QLabel* LowBatLabel;
    QComboBox* LowBat;
    QLineEdit* SerialNOText;
    QCheckBox* ModifyCheck;

    QGroupBox* AdjustmentFrame;
    QLabel* SysDevLabel;
    QComboBox* SysDev;
    QLabel* PLDevLabel;
    QComboBox* PLDev;
    QLabel* MicGainLabel;
    QComboBox* MicGain;
    QLabel* VoLLabel;
    QComboBox* MaxVol;
    QScrollBar* MaxVolHScroll;
    QLabel* DevAdjLabel;
    QComboBox* DevAdj;
    QScrollBar* DevAdjHScroll;
    QLabel* OscillatorLabel;
    QComboBox* Oscillator;
    QScrollBar* OscHScroll;
    QLabel* Notice2;

    void applyCaptions(Language lang);
    // Power(k) from the scroll bars as laid out, and the start-up list choices.
    void InitAdjustments();
    // Shows a decode: identity, then the settings in the radio's order (the system deviation before
    // the CTCSS deviation it selects), then VOX and power save when channel 1 gave them.
    void showDecoded(const DecodedRadio& decoded);
    // The settings as the controls hold them, for the encoder.
    RadioSettings settings() const;
    // New: power save and VOX off, identity and serial editor emptied.
    void clearForNew();

    // The armed serial number as 20 hexadecimal digits (empty when never armed).
    const QString& serialNoHex() const { return serialNoHex_; }
    void setSerialNoHex(const QString& hex) { serialNoHex_ = hex; }

    void SysDev_Click();
    void ModifyCheck_Click();
    void SerialNOText_Validate() { ModifyCheck_Click(); }

signals:
    // A line for the status bar: what the serial number box made of what was typed.
    void statusMessage(const QString& text);

private:
    bool SerialNOText_KeyPress(QKeyEvent* e);
    void onFocusChanged(QWidget* old, QWidget* now);
    void pairTrim(QComboBox* combo, QScrollBar* scroll);

    void disarmSerial();

    Prompter& prompter_;
    QString serialNoHex_;
    QString confirmedSerial_; // an all-zero number the user said yes to while the box was ticked
    Language lang_ = Language::Chinese;
};

} // namespace zr
