// The Help menu of the real window: "Tolvaner　の使い方" finds the guide
// installed with the program in each layout (the .deb's, the Windows
// packages', the build tree's) in the user's language and gives it to the
// window's viewer, or says where it looked; the program's own guide window
// draws the real guide with its pictures; "ﾊﾞｰｼﾞｮﾝ情報" tells the version,
// the build, Qt and the licences.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QVariant>
#include <QtGlobal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/guide_window.h"
#include "ui/help_menu.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::testing {
namespace {

class RecordingViewer : public GuideViewer {
public:
    void ShowGuide(const QString& path) override { shown.push_back(path); }
    std::vector<QString> shown;
};

// The language the program is used in, for one test.
class LanguageScope {
public:
    explicit LanguageScope(QLocale::Language language) { QLocale::setDefault(QLocale(language)); }
    ~LanguageScope() { QLocale::setDefault(QLocale::system()); }
};

class HelpTest : public WindowFixture {
protected:
    // A program folder in a fresh layout under the test's temporary drive.
    std::filesystem::path Layout() const { return drives.root('D'); }
    void Put(const std::filesystem::path& file) const {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "# guide\n";
    }
    static QString Q(const std::filesystem::path& path) {
        return QDir::cleanPath(QString::fromStdString(path.string()));
    }
    void ChooseGuide(const std::filesystem::path& programFolder) {
        window->SetGuideViewer(viewer);
        window->SetProgramFolder(Q(programFolder));
        Choose(Controls(*window).mnuHelpSub(0));
    }
    RecordingViewer viewer;
};

struct GuideCase {
    const char* name;
    const char* program;              // the program's folder in the layout
    std::vector<const char*> guides;  // the files the layout has
    QLocale::Language language;
    const char* expected;  // the guide shown
};
void PrintTo(const GuideCase& c, std::ostream* out) { *out << c.name; }

class GuideTest : public HelpTest, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(GuideTest, OpensTheInstalledGuideInTheUsersLanguage) {
    const GuideCase& c = GetParam();
    for (const char* guide : c.guides) Put(Layout() / guide);
    OpenWindow();
    const LanguageScope language(c.language);
    ChooseGuide(Layout() / c.program);
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(viewer.shown, std::vector<QString>{Q(Layout() / c.expected)});
}

INSTANTIATE_TEST_SUITE_P(
    HelpTest, GuideTest,
    ::testing::Values(
        GuideCase{"DebianJapanese",
                  "usr/bin",
                  {"usr/share/doc/tolvaner/guide.ja.md", "usr/share/doc/tolvaner/guide.en.md"},
                  QLocale::Japanese,
                  "usr/share/doc/tolvaner/guide.ja.md"},
        GuideCase{"DebianEnglish",
                  "usr/bin",
                  {"usr/share/doc/tolvaner/guide.ja.md", "usr/share/doc/tolvaner/guide.en.md"},
                  QLocale::German,
                  "usr/share/doc/tolvaner/guide.en.md"},
        GuideCase{"WindowsFolder",
                  "Tolvaner",
                  {"Tolvaner/docs/guide.ja.md", "Tolvaner/docs/guide.en.md"},
                  QLocale::Japanese,
                  "Tolvaner/docs/guide.ja.md"},
        GuideCase{"BuildTree",
                  "build/app",
                  {"build/share/doc/tolvaner/guide.en.md", "build/share/doc/tolvaner/guide.ja.md"},
                  QLocale::English,
                  "build/share/doc/tolvaner/guide.en.md"},
        GuideCase{"OnlyTheOtherLanguage",
                  "usr/bin",
                  {"usr/share/doc/tolvaner/guide.en.md"},
                  QLocale::Japanese,
                  "usr/share/doc/tolvaner/guide.en.md"}),
    [](const ::testing::TestParamInfo<GuideCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST_F(HelpTest, AMissingGuideIsToldWithThePlacesLookedIn) {
    OpenWindow();
    const LanguageScope language(QLocale::Japanese);
    ChooseGuide(Layout() / "usr" / "bin");
    EXPECT_TRUE(viewer.shown.empty());
    const QString looked =
        QDir::toNativeSeparators(Q(Layout() / "usr/share/doc/tolvaner/guide.ja.md") +
                                 QStringLiteral("\n") + Q(Layout() / "usr/bin/docs/guide.ja.md"));
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"使い方のﾌｧｲﾙが見つかりません\n" + toolkit::ToUtf8(looked)});
}

// The program's own window, on the guide the build copies beside the
// programs (share/doc/tolvaner of the build tree): its text and pictures.
TEST_F(HelpTest, TheGuideWindowDrawsTheRealGuideWithItsPictures) {
    const QString programFolder =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../app"));
    const std::optional<QString> guide = FindGuide(programFolder, true);
    if (!guide) GTEST_SKIP() << "the build copies the guides only with the window program";
    GuideWindow guideWindow;
    guideWindow.ShowGuide(*guide);
    QTextBrowser* browser = guideWindow.Widget();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Tolvaner　の使い方"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Tolvaner")));
    // Each picture the guide names is found beside it and loads.
    QTextDocument* document = browser->document();
    int pictures = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            SCOPED_TRACE(name.toStdString());
            const QVariant image = document->resource(QTextDocument::ImageResource, QUrl(name));
            EXPECT_TRUE(image.isValid() && !image.value<QImage>().isNull());
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 3);
}

TEST_F(HelpTest, TheVersionEntryTellsTheVersionTheBuildQtAndTheLicences) {
    OpenWindow();
    Choose(Controls(*window).mnuHelpSub(1));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const QString text = toolkit::ToQString(dialogs.Messages()[0]);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Tolvaner ﾊﾞｰｼﾞｮﾝ 1.0\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ﾋﾞﾙﾄﾞ: "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ﾋﾞﾙﾄﾞ: unknown"))) << "built from a checkout";
    EXPECT_TRUE(text.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    EXPECT_TRUE(text.contains(QStringLiteral("GNU LGPL version 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("apt-get source qt6-base")) ||
                text.contains(QStringLiteral("Qt-SOURCE.txt")));
    // The program's licence, whole, as LICENSE has it.
    EXPECT_TRUE(text.contains(QStringLiteral("MIT License")));
    EXPECT_TRUE(text.contains(QStringLiteral("THE SOFTWARE IS PROVIDED \"AS IS\"")));
}

}  // namespace
}  // namespace tolvaner::ui::testing
