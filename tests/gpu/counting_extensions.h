// Fakes for the entry-point table that count the calls of every entry and record their
// arguments, then pass each call on to the driver's own function.
#pragma once

#include <tuple>
#include <type_traits>
#include <vector>

#include "gpu/gl_extensions.h"

template <auto Entry, typename Pointer =
                          std::remove_reference_t<decltype(std::declval<CGLExtensions&>().*Entry)>>
struct CountedEntry;

template <auto Entry, typename Result, typename... Arguments>
struct CountedEntry<Entry, Result (*)(Arguments...)> {
    using Function = Result (*)(Arguments...);
    static inline Function real = nullptr;
    static inline std::vector<std::tuple<Arguments...>> calls;

    static Result Call(Arguments... arguments) {
        calls.emplace_back(arguments...);
        if constexpr (std::is_void_v<Result>) {
            real(arguments...);
        } else {
            return real(arguments...);
        }
    }

    // A null entry stays null, so that the code under test still skips it.
    static void Install(CGLExtensions& table) {
        calls.clear();
        real = table.*Entry;
        if (real) {
            table.*Entry = &Call;
        }
    }

    static void Restore(CGLExtensions& table) {
        if (table.*Entry == &Call) {
            table.*Entry = real;
        }
    }
};

template <auto... Entries>
struct CountedEntries {
    static void Install(CGLExtensions& table) { (CountedEntry<Entries>::Install(table), ...); }
    static void Restore(CGLExtensions& table) { (CountedEntry<Entries>::Restore(table), ...); }
    static std::size_t Total() { return (CountedEntry<Entries>::calls.size() + ...); }
};

using AllCountedEntries =
    CountedEntries<&CGLExtensions::glCreateProgramObjectARB,
                   &CGLExtensions::glCreateShaderObjectARB, &CGLExtensions::glShaderSourceARB,
                   &CGLExtensions::glCompileShader, &CGLExtensions::glAttachObjectARB,
                   &CGLExtensions::glLinkProgramARB, &CGLExtensions::glUseProgramObjectARB,
                   &CGLExtensions::glDeleteObjectARB, &CGLExtensions::glGetInfoLogARB,
                   &CGLExtensions::glGetUniformLocationARB, &CGLExtensions::glGetAttribLocationARB,
                   &CGLExtensions::glUniform1iARB, &CGLExtensions::glUniform1fARB,
                   &CGLExtensions::glActiveTexture>;

// While it lives, every entry of the table that GetGLExtensions() hands out is counted.
class CountingExtensions {
public:
    CountingExtensions() { AllCountedEntries::Install(*GetGLExtensions()); }
    ~CountingExtensions() { AllCountedEntries::Restore(*GetGLExtensions()); }
    CountingExtensions(const CountingExtensions&) = delete;
    CountingExtensions& operator=(const CountingExtensions&) = delete;

    // The recorded calls of one entry, each as a tuple of its arguments.
    template <auto Entry>
    static const auto& Calls() {
        return CountedEntry<Entry>::calls;
    }

    // Calls of all fourteen entries together.
    static std::size_t TotalCalls() { return AllCountedEntries::Total(); }
};
