/*
 * Runs guard() with lambdas that throw and checks where the error ends up: nowhere for
 * SilentAbort, in the handler installed on app(), or in a message box when no handler is there.
 * ScriptedInteraction records the boxes that would have been shown, so each test can count and
 * read them. The handler is state shared through app(), so tests install their own and the fixture
 * clears it. The last test covers the forms that app() owns.
 */
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <stdexcept>

using namespace kolva::ui;
using Call = ScriptedInteraction::Call;

namespace {

struct GuardFixture : ::testing::Test {
    ScriptedInteraction script;
    // Declared after script because it is built from a reference to it: members are created in
    // this order and destroyed in reverse.
    ScopedInteraction scope{script};
    // Handlers capture locals of the test body by reference, so one left installed would write to
    // dead variables when a later test throws.
    void TearDown() override { app().removeExceptionHandler(); }
};

TEST_F(GuardFixture, SilentAbortShowsNothingAndReachesNoHandler)
{
    int handled = 0;
    app().setExceptionHandler([&](const std::exception &) { ++handled; });
    const bool finished = guard([] { throw kolva::rtl::SilentAbort(); });
    EXPECT_FALSE(finished);
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(script.calls().empty());
}

TEST_F(GuardFixture, ExceptionGoesToInstalledHandlerOnly)
{
    QString seen;
    app().setExceptionHandler([&](const std::exception &e) { seen = exceptionMessage(e); });
    EXPECT_FALSE(guard([] { throw std::runtime_error("Falha na gravação"); }));
    EXPECT_EQ(seen, QStringLiteral("Falha na gravação"));
    EXPECT_TRUE(script.calls().empty());
}

TEST_F(GuardFixture, WithoutHandlerAPlainErrorBoxShowsTheMessage)
{
    app().removeExceptionHandler();
    app().setTitle(QStringLiteral("Kolva"));
    guard([] { throw std::runtime_error("Tabela não encontrada"); });
    // Must be an ASSERT: with no recorded call, reading element 0 below would be out of range.
    ASSERT_EQ(script.calls().size(), 1u);
    const Call &c = script.calls()[0];
    EXPECT_EQ(c.type, ScriptedInteraction::CallType::Message);
    EXPECT_EQ(c.kind, MessageKind::Error);
    EXPECT_EQ(c.buttons, Buttons::Ok);
    EXPECT_EQ(c.caption, QStringLiteral("Kolva"));
    EXPECT_EQ(c.text, QStringLiteral("Tabela não encontrada"));
}

TEST_F(GuardFixture, AHandlerThatFailsStillLeavesAMessageAndNothingEscapes)
{
    app().setExceptionHandler([](const std::exception &) { throw std::runtime_error("sem conexão"); });
    EXPECT_NO_THROW(guard([] { throw std::runtime_error("original"); }));
    ASSERT_EQ(script.messages().size(), 1u);
    // The box carries the handler's own failure, not the "original" error that the handler was
    // given.
    EXPECT_EQ(script.messages()[0].text, QStringLiteral("sem conexão"));
}

TEST_F(GuardFixture, NonStandardExceptionIsReported)
{
    QString seen;
    app().setExceptionHandler([&](const std::exception &e) { seen = exceptionMessage(e); });
    // An int does not derive from std::exception, yet the handler accepts nothing else, so guard
    // has to pass it an exception object of its own with some text.
    EXPECT_FALSE(guard([] { throw 42; }));
    EXPECT_FALSE(seen.isEmpty());
}

TEST_F(GuardFixture, HandlerRemovedFallsBackToPlainBox)
{
    int handled = 0;
    app().setExceptionHandler([&](const std::exception &) { ++handled; });
    app().removeExceptionHandler();
    EXPECT_FALSE(app().hasExceptionHandler());
    guard([] { throw std::runtime_error("x"); });
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(script.messages().size(), 1u);
}

TEST_F(GuardFixture, GuardedSlotKeepsExceptionOutOfTheEventLoop)
{
    QString seen;
    app().setExceptionHandler([&](const std::exception &e) { seen = exceptionMessage(e); });
    QToolButton button;
    int after = 0;
    QObject::connect(&button, &QToolButton::clicked, [&] {
        guard([] { throw std::runtime_error("no clique"); });
    });
    // Qt calls receivers in the order they were connected, so this one runs only if nothing
    // escaped from the throwing slot before it.
    QObject::connect(&button, &QToolButton::clicked, [&] { ++after; });
    button.click();
    EXPECT_EQ(seen, QStringLiteral("no clique"));
    EXPECT_EQ(after, 1); // the next receiver still ran
}

TEST(ApplicationTest, ReleaseFormsDeletesOwnedFormsAndSkipsDeletedOnes)
{
    auto *a = new QWidget;
    auto *b = new QWidget;
    auto *c = new QWidget;
    // QPointer turns null when its object is destroyed, which lets the test check the deletion
    // without touching freed memory. b needs none, as the test deletes it itself.
    QPointer<QWidget> pa(a), pc(c);
    app().adopt(a);
    app().adopt(b);
    app().adopt(c);
    EXPECT_EQ(app().formCount(), 3);
    delete b;
    // The count drops from 3 to 2 without any call to app(), so a form deleted elsewhere has to
    // leave the list by itself; otherwise releaseForms() would delete b twice.
    EXPECT_EQ(app().formCount(), 2);
    app().releaseForms();
    EXPECT_TRUE(pa.isNull());
    EXPECT_TRUE(pc.isNull());
    EXPECT_EQ(app().formCount(), 0);
}

} // namespace
