#pragma once

#include "richtext/document.h"

class QTextDocument;

namespace richtext {

// Frees a QTextDocument (if any), and the model it showed, on the program's disposal
// thread: a document of many megabytes takes seconds to free, which no window should
// wait for.
// The documents given up are freed one after the other; the memory goes back to the
// system when the heap is trimmed (platform/memory).
void disposeOfDocument(QTextDocument* document, Document model = {});

// Freeing a laid-out document lets go of Qt's fonts, so it must not overlap the end of
// the application object. Create one right after that object: when it ends, the
// document being freed is waited for, and those still waiting are left to the system,
// as the program is ending anyway.
class DisposalsEndBeforeTheApplication {
public:
    DisposalsEndBeforeTheApplication() = default;
    DisposalsEndBeforeTheApplication(const DisposalsEndBeforeTheApplication&) = delete;
    DisposalsEndBeforeTheApplication& operator=(const DisposalsEndBeforeTheApplication&) = delete;
    ~DisposalsEndBeforeTheApplication();
};

// Waits until every document given up so far is freed; for tests.
void waitForDisposals();

}  // namespace richtext
