#include "app/qt/browser_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QStringList>

// Exported by the toolkit's GUI library for modules that manage the global GL share context
// themselves, the browser engine among them; not in its public headers.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace zorvane {
namespace {

QOpenGLContext* ownShareContext = nullptr;

void DeleteShareContext() {
    if (QOpenGLContext::globalShareContext() == ownShareContext) {
        qt_gl_set_global_share_context(nullptr);
    }
    delete ownShareContext;
    ownShareContext = nullptr;
}

void SetOwnShareContext() {
    ownShareContext = new QOpenGLContext;
    qt_gl_set_global_share_context(ownShareContext);
    qAddPostRoutine(DeleteShareContext);
}

// Makes the global share context as the toolkit would have made it at start-up. Without a
// reserved one it is set up late, which works but makes the toolkit warn.
void MakeShareContext() {
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    if (context && context->isValid()) {
        return;
    }
    if (!context) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        SetOwnShareContext();
        context = ownShareContext;
    }
    context->setScreen(QGuiApplication::primaryScreen());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
}

// The path with its links resolved where it exists, so that a link cannot pass for the tree.
QString Resolved(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool IsWithin(const QString& directory, const QString& root) {
    const QString dir = Resolved(directory);
    const QString tree = Resolved(root);
    return dir == tree || dir.startsWith(tree + QLatin1Char('/'));
}

}  // namespace

QStringList BrowserModule::Candidates(const QString& programDirectory) {
    QStringList paths = {programDirectory + QStringLiteral("/" ZORVANE_BROWSER_MODULE_FILE),
                         programDirectory + QStringLiteral("/" ZORVANE_BROWSER_MODULE_FROM_BINDIR)};
    // Test programs run elsewhere in the build tree than the module. An installed program
    // never looks there: whoever can make that path could hand it a library to load.
    if (IsWithin(programDirectory, QStringLiteral(ZORVANE_BUILD_TREE))) {
        paths.append(QStringLiteral(ZORVANE_BROWSER_MODULE_BUILD_PATH));
    }
    return paths;
}

void BrowserModule::ReserveShareContext() {
    // With the attribute set and a global context present, the application object makes no
    // context of its own at start-up.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!QOpenGLContext::globalShareContext()) {
        SetOwnShareContext();
    }
}

CreateBrowserViewFunction BrowserModule::Load() {
    static CreateBrowserViewFunction create = [] {
        MakeShareContext();
        for (const QString& path : Candidates(QCoreApplication::applicationDirPath())) {
            auto* library = new QLibrary(path);  // never unloaded
            if (auto entry = reinterpret_cast<CreateBrowserViewFunction>(
                    library->resolve(kCreateBrowserViewSymbol))) {
                return entry;
            }
            delete library;
        }
        qWarning("zorvane: the browser module could not be loaded; detail windows stay blank");
        return CreateBrowserViewFunction(nullptr);
    }();
    return create;
}

std::unique_ptr<BrowserView> BrowserModule::CreateView() {
    CreateBrowserViewFunction create = Load();
    return std::unique_ptr<BrowserView>(create ? create() : nullptr);
}

}  // namespace zorvane
