#include "app_test_support.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QThread>
#include <QWidget>
#include <numbers>

#include "app/settings_file.h"
#include "flow/shared_state.h"

MessageRecorder::MessageRecorder() {
    m_previous = SetMessageFunction(
        [this](const std::string& text, MessageIcon icon, MessageButtons buttons) {
            m_texts.push_back(text);
            m_messages.push_back({text, icon, buttons, QThread::currentThread() == qApp->thread()});
            if (m_onMessage) {
                m_onMessage(text);
            }
            return m_answer;
        });
}

MessageRecorder::~MessageRecorder() {
    SetMessageFunction(m_previous);
}

DialogRecorder::DialogRecorder() {
    m_previousOpen = SetOpenFileDialog([this](QWidget*) {
        ++m_openCalls;
        return m_openAnswer;
    });
    m_previousSave = SetSaveFileDialog([this](QWidget*, const QString& proposed) {
        ++m_saveCalls;
        m_proposedName = proposed;
        return m_saveAnswer;
    });
}

DialogRecorder::~DialogRecorder() {
    SetOpenFileDialog(m_previousOpen);
    SetSaveFileDialog(m_previousSave);
}

ViewWithoutFrame::ViewWithoutFrame(CLarkstonefoldDoc& document)
    : m_view(document, *this, m_recentStore, m_optionsStore) {}

PrivateSettings::PrivateSettings() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
    SetSettingsFolder(m_folder.path());
}

std::unique_ptr<CLarkstonefoldApp> StartApplication(const CommandLineInfo& commandLine) {
    g_statusText.Set("");
    g_modeText.Set("");
    g_stopRequested = false;
    auto app = std::make_unique<CLarkstonefoldApp>();
    if (!app->InitInstance(commandLine)) {
        return nullptr;
    }
    ProcessEvents();
    return app;
}

void Drop(QWidget& window, const QUrl& url) {
    QMimeData data;
    data.setUrls({url});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) {
        return;
    }
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

void ProcessEvents() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
}

double WhiteStoneEdgeWidth(const QImage& block) {
    // Red is 0 in the field and in the stone's shadow, and above 170 from
    // the white stone's rim inwards.
    int between = 0;
    for (int y = 0; y < block.height(); ++y) {
        for (int x = 0; x < block.width(); ++x) {
            const int red = qRed(block.pixel(x, y));
            between += red > 30 && red < 140 ? 1 : 0;
        }
    }
    const double scale = block.width() / 46.0;
    return between / (std::numbers::pi * 44.0 * scale);
}

int CountPixels(const QImage& image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF) ? 1 : 0;
        }
    }
    return count;
}
