/*
 * Checks that the icons and the alert clip are built into the program's Qt resources. It also
 * checks that the clip decodes with Qt's audio decoder to the expected length, and that playing
 * the alert through QtAppServices with no sound device does not end the program. Each test calls
 * InitialiseResources first so that the ":/" paths resolve.
 */
#include <gtest/gtest.h>

#include <QAudioDecoder>
#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QTimer>

#include "app/qt/qt_app_services.h"
#include "app/resources.h"

namespace zorvane {
namespace {

TEST(BuiltInResourcesTest, IconsAndClipAreInTheProgram) {
    InitialiseResources();
    for (const char* name : {":/zorvane.ico", ":/tray.ico", ":/alert.mp3"}) {
        EXPECT_TRUE(QFile::exists(QString::fromUtf8(name))) << name;
    }
    // Each icon must hold exactly one size.
    EXPECT_EQ(QIcon(QStringLiteral(":/zorvane.ico")).availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(QIcon(QStringLiteral(":/tray.ico")).availableSizes(), QList<QSize>{QSize(16, 16)});
}

// The platform's audio stack decodes the built-in clip: about 6.1 s of 16 kHz mono.
TEST(AlertPlaybackTest, TheClipDecodesWithThePlatformsAudioStack) {
    InitialiseResources();
    QFile clip(QStringLiteral(":/alert.mp3"));
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    QBuffer buffer;
    // The clip is copied into a QBuffer so that the decoder reads from an in-memory device.
    buffer.setData(clip.readAll());
    buffer.open(QIODevice::ReadOnly);
    QAudioDecoder decoder;
    decoder.setSourceDevice(&buffer);
    qint64 samples = 0;
    int rate = 0;
    QEventLoop loop;
    // Frames are summed over every decoded chunk, and the rate is taken from the last one.
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        QAudioBuffer chunk = decoder.read();
        samples += chunk.frameCount();
        rate = chunk.format().sampleRate();
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop,
                     &QEventLoop::quit);
    // The loop ends on finished, on an error or after 20 s, whichever comes first. A timeout shows
    // up as a wrong length or a zero rate.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    decoder.start();
    loop.exec();
    EXPECT_EQ(decoder.error(), QAudioDecoder::NoError) << decoder.errorString().toStdString();
    ASSERT_GT(rate, 0);
    // Duration is frames over rate: for example, 97280 frames at 16000 Hz give 6.08 s.
    EXPECT_NEAR(static_cast<double>(samples) / rate, 6.08, 0.1);
}

// Without a sound device the alert is silent and the program carries on.
TEST(AlertPlaybackTest, PlayingWithoutASoundDeviceKeepsTheProgramRunning) {
    InitialiseResources();
    QtAppServices services;
    services.PlayAlertClip();
    QEventLoop loop;
    // The event loop runs so that the player's queued work is actually processed. The test passes
    // as long as nothing aborts.
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    services.PlayAlertClip();  // a second alert restarts the clip
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    SUCCEED();
}

}  // namespace
}  // namespace zorvane
