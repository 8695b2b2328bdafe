/*
** Tests of the window system on its own: the message queue and dead windows, input that a
** disabled window or a modal loop blocks, a modal wait without user input, unanswered boxes,
** finding windows by path, and print documents.
*/
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ws.h"
#include "ws/Automation.h"

namespace {

struct Log {
    std::vector<int> messages;
};

ws_param Proc(ws_hwnd, int msg, ws_param, ws_param, void* user) {
    static_cast<Log*>(user)->messages.push_back(msg);
    return 0;
}

class WsTest : public ::testing::Test {
protected:
    void SetUp() override { ws_reset_logs(); }
    void TearDown() override {
        for (ws_hwnd h : made)
            if (ws_is_window(h)) ws_destroy_window(h);
        ws_process_messages();
        ws_reset_logs();
    }
    ws_hwnd Make(const char* name, ws_hwnd parent, Log* log) {
        ws_hwnd h = ws_create_window("TTest", name, parent, 0, Proc, log);
        made.push_back(h);
        return h;
    }
    std::vector<ws_hwnd> made;
    Log a, b, log;  // outlive the windows, which are destroyed in TearDown
};

TEST_F(WsTest, PostedMessagesForADestroyedWindowAreDropped) {
    ws_hwnd wa = Make("A", 0, &a), wb = Make("B", 0, &b);
    ws_post(wa, WS_MSG_USER, 0, 0);
    ws_post(wb, WS_MSG_USER, 0, 0);
    ws_post(wa, WS_MSG_USER + 1, 0, 0);
    ws_destroy_window(wa);
    EXPECT_EQ(ws_process_messages(), 1);
    EXPECT_EQ(b.messages, std::vector<int>{WS_MSG_USER});
    EXPECT_EQ(a.messages, std::vector<int>{WS_MSG_DESTROY});
    EXPECT_EQ(ws_post(wa, WS_MSG_USER, 0, 0), WS_ERR_NO_WINDOW);  // a handle is never reused
}

TEST_F(WsTest, InputNeedsAShowingEnabledWindowNotBehindAModalOne) {
    ws_hwnd main = Make("Main", 0, &log), button = Make("Button", main, &log);
    ws_show(button, 1);
    EXPECT_EQ(ws_click(button), WS_ERR_NO_INPUT) << "its window is hidden";
    ws_show(main, 1);
    EXPECT_EQ(ws_click(button), WS_OK);
    ws_enable(button, 0);
    EXPECT_EQ(ws_click(button), WS_ERR_NO_INPUT);
    ws_enable(button, 1);
    ws_hwnd dialog = Make("Dialog", 0, &log);
    ws_modal_begin(dialog);
    ws_show(dialog, 1);
    EXPECT_EQ(ws_active_window(), dialog);
    EXPECT_EQ(ws_click(button), WS_ERR_NO_INPUT) << "behind a modal window";
    ws_show(dialog, 0);
    ws_modal_end(dialog);
    EXPECT_EQ(ws_click(button), WS_OK);
    EXPECT_EQ(ws_active_window(), main);
}

TEST_F(WsTest, TypedLineBreaksAreOneReturnEachAndCrLfIsOne) {
    ws_hwnd w = Make("W", 0, &log);
    ws_show(w, 1);
    ws_set_focus(w);
    for (const char* text : {"a\n\nb", "a\r\rb", "a\r\n\r\nb"}) {
        log.messages.clear();
        ASSERT_EQ(ws_type(text), WS_OK);
        int returns = 0;
        for (int m : log.messages) returns += m == WS_MSG_KEYDOWN;
        EXPECT_EQ(returns, 4) << "two Returns between two letters in " << ::testing::PrintToString(text);
    }
}

TEST_F(WsTest, ABrokenUtf8SequenceInTypedTextLosesNoCharacterAfterIt) {
    std::u32string typed;
    ws_wndproc proc = [](ws_hwnd, int msg, ws_param wparam, ws_param, void* user) -> ws_param {
        if (msg == WS_MSG_CHAR) static_cast<std::u32string*>(user)->push_back((char32_t)wparam);
        return 0;
    };
    ws_hwnd w = ws_create_window("TTest", "W", 0, 0, proc, &typed);
    made.push_back(w);
    ws_show(w, 1);
    ws_set_focus(w);
    ASSERT_EQ(ws_type("\xC3"
                      "A\xC3\xA3"),
              WS_OK);
    EXPECT_EQ(typed, std::u32string(U"\uFFFDA\u00E3"));
}

TEST_F(WsTest, APreviewWhoseDriverResetsTheLogsLeavesNoDocumentBehind) {
    int doc = ws_doc_create("Extrato");
    ws_doc_add_page(doc);
    ws_driver reset = [](void*, const ws_wait*) {
        ws_reset_logs();  // the documents go too
        return 0;
    };
    ws_set_driver(reset, nullptr);
    EXPECT_EQ(ws_doc_preview(0, doc), WS_ERR_NO_DRIVER);
    ws_set_driver(nullptr, nullptr);
    ASSERT_EQ(ws_failure_count(), 1);
    EXPECT_EQ(std::string(ws_failure(0)), "the print preview of \"Extrato\" was left open");
    EXPECT_EQ(ws_doc_print(doc), WS_ERR_NOT_FOUND) << "the reset document is not made again";
}

TEST_F(WsTest, AModalWaitWithoutUserInputFailsInsteadOfBlocking) {
    ws_hwnd dialog = Make("F_Dialog", 0, &log);
    ws_modal_begin(dialog);
    ws_show(dialog, 1);
    EXPECT_EQ(ws_modal_wait(dialog), WS_ERR_NO_DRIVER);
    {
        ScriptedUser user;  // a driver with nothing queued
        EXPECT_EQ(ws_modal_wait(dialog), WS_ERR_NO_DRIVER);
        EXPECT_EQ(user.Errors().size(), 1u);
    }
    ws_modal_end(dialog);
    ASSERT_EQ(ws_failure_count(), 2);
    EXPECT_NE(std::string(ws_failure(1)).find("F_Dialog"), std::string::npos);
}

TEST_F(WsTest, AQueuedMessageIsHandledBeforeTheDriverIsAsked) {
    ws_hwnd dialog = Make("D", 0, &log);
    ws_post(dialog, WS_MSG_USER, 0, 0);
    EXPECT_EQ(ws_modal_wait(dialog), WS_OK);
    EXPECT_EQ(log.messages, std::vector<int>{WS_MSG_USER});
    EXPECT_EQ(ws_failure_count(), 0);
}

TEST_F(WsTest, UnansweredBoxesGiveTheirCancelAnswerAndAreRecorded) {
    struct Case {
        int buttons, expected;
    } cases[] = {{WS_BTN_YES | WS_BTN_NO | WS_BTN_CANCEL, WS_ID_CANCEL},
                 {WS_BTN_YES | WS_BTN_NO, WS_ID_NO},
                 {WS_BTN_OK, WS_ID_OK}};
    for (const Case& c : cases)
        EXPECT_EQ(ws_message_box(0, "Pergunta?", "T", WS_MB_CONFIRMATION, c.buttons), c.expected);
    EXPECT_EQ(ws_failure_count(), 3);
    const char* typed = nullptr;
    EXPECT_EQ(ws_input_box(0, "Valor", "", "padrão", &typed), 0);
    EXPECT_STREQ(typed, "padrão");
}

TEST_F(WsTest, TheDriverAnswersBoxesAndOnlyWithTheirButtons) {
    ScriptedUser user;
    user.Answer(WS_ID_OK).Answer(WS_ID_YES, "Deseja excluir registro?").Input("42");
    EXPECT_EQ(ws_message_box(0, "x", "T", WS_MB_WARNING, WS_BTN_YES | WS_BTN_NO), WS_ID_NO);
    EXPECT_EQ(ws_message_box(0, "Deseja excluir registro?", "T", WS_MB_CONFIRMATION, WS_BTN_YES | WS_BTN_NO),
              WS_ID_YES);
    const char* typed = nullptr;
    EXPECT_EQ(ws_input_box(0, "Valor", "", "", &typed), 1);
    EXPECT_STREQ(typed, "42");
    EXPECT_EQ(user.Errors().size(), 1u) << "OK is no button of a Yes/No box";
    ASSERT_EQ(ui::Boxes().size(), 2u);
    EXPECT_EQ(ui::Boxes()[1].answer, WS_ID_YES);
}

TEST_F(WsTest, FindFollowsAPathOfNames) {
    ws_hwnd f1 = Make("F_Erro", 0, &log);
    ws_hwnd panel = Make("Panel1", f1, &log);
    ws_hwnd ok = Make("B_OK", panel, &log);
    ws_hwnd f2 = Make("F_Outra", 0, &log);
    Make("B_OK", f2, &log);
    EXPECT_EQ(ws_find(0, "F_Erro.B_OK"), ok);
    EXPECT_EQ(ws_find(f1, "Panel1.B_OK"), ok);
    EXPECT_EQ(ws_find(0, "F_Erro.B_Nada"), 0u);
    EXPECT_EQ(ws_find(0, "Nada"), 0u);
}

TEST_F(WsTest, APrintDocumentReadsAsRowsAndSavesAsText) {
    int doc = ws_doc_create("Listagem");
    ws_dc dc = ws_doc_add_page(doc);
    ws_dc_text_out(dc, 200, 10, "Título", 0);
    ws_dc_text_out(dc, 10, 10, "Cabeçalho", 0);
    ws_dc_text_out(dc, 10, 30, "Linha", 0);
    ws_end_paint(dc);
    EXPECT_STREQ(ws_doc_page_text(doc, 0), "Cabeçalho Título\nLinha\n");
    std::string path = ::testing::TempDir() + "ws_doc.txt";
    ASSERT_EQ(ws_doc_save(doc, path.c_str()), WS_OK);
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("text 10 30 \"Linha\""), std::string::npos);
    std::remove(path.c_str());
    {
        ScriptedUser user;
        int seenPages = 0;
        user.Preview([&](int d) {
            seenPages = ws_doc_page_count(d);
            ws_doc_print(d);
        });
        EXPECT_EQ(ws_doc_preview(0, doc), WS_OK);
        EXPECT_EQ(seenPages, 1);
    }
    EXPECT_EQ(ws_spool_count(), 1);
    EXPECT_EQ(ws_doc_preview(0, doc), WS_ERR_NO_DRIVER) << "a preview nobody closes";
}

}  // namespace
