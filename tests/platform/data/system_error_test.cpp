#include "platform/files/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// What the export tool says after a path, in the plant's language.
TEST(SystemErrorText, CommonFileErrorsAreInPortuguese) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOENT, "Arquivo não encontrado"},
        {EISDIR, "É uma pasta"},
        {EACCES, "Permissão negada"},
        {EPERM, "Permissão negada"},
        {ENOSPC, "Não há espaço livre no disco"},
        {EFBIG, "O arquivo passou do tamanho máximo permitido"},
    };
    for (const auto& c : cases) EXPECT_EQ(ph::systemErrorText(c.error), QString::fromUtf8(c.text)) << c.error;
}

}  // namespace
