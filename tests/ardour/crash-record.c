/* Preloaded into Ardour by ardour-check.sh. When the process gets a signal that kills it (a fault,
   an abort, or the SIGQUIT that the check sends a session that hangs), this appends to the file
   named by TARVO_CRASH_RECORD which shared object holds the faulting instruction and each frame of
   the crashing thread:

       signal 11 pid 4242 thread 4250
       pc 0x7f0c12345678 /path/to/tarvo_bus.so+0x345678
       frame 0x7f0c12345678 /path/to/tarvo_bus.so+0x345678
       ...

   so that the check can tell a crash in a plug-in from Ardour's own. The signal then takes the
   course it had before (a sanitizer's handler, or the default action), so the process still dies of
   it. The handler uses only calls that are safe in a signal handler, with one exception:
   backtrace(), whose first call would load libgcc's unwinder, so it is called once here at load. */
#define _GNU_SOURCE
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

enum
{
    maxFrames = 64,
    pathCapacity = 4096
};

/* SIGQUIT goes to the main thread of a process that hangs: its record shows where that thread was. */
static const int crashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGQUIT};

static struct sigaction previous[NSIG];
static char recordPath[pathCapacity];

/* /proc/self/maps as it is at the crash, read into memory that needs no allocation. */
static char maps[1 << 22];
static size_t mapsSize;

static void readMaps (void)
{
    mapsSize = 0;
    int fd = open ("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;

    for (;;)
    {
        ssize_t got = read (fd, maps + mapsSize, sizeof (maps) - mapsSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        mapsSize += (size_t) got;
    }
    close (fd);
}

static uintptr_t parseHex (const char** at, const char* end)
{
    uintptr_t value = 0;
    for (; *at < end; ++*at)
    {
        char c = **at;
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            break;
        value = value * 16 + (uintptr_t) digit;
    }
    return value;
}

static const char* skipSpaces (const char* at, const char* end)
{
    while (at < end && *at == ' ')
        ++at;
    return at;
}

static const char* skipField (const char* at, const char* end)
{
    at = skipSpaces (at, end);
    while (at < end && *at != ' ')
        ++at;
    return at;
}

/* The mapped file that holds an address ("start-end perms offset dev inode path"), with the
   address's offset in that file; no path for anonymous memory or an address mapped nowhere. */
static int findObject (uintptr_t address, const char** path, size_t* pathLength, uintptr_t* fileOffset)
{
    const char* line = maps;
    const char* end = maps + mapsSize;

    while (line < end)
    {
        const char* lineEnd = memchr (line, '\n', (size_t) (end - line));
        if (lineEnd == 0)
            lineEnd = end;

        const char* at = line;
        uintptr_t start = parseHex (&at, lineEnd);
        ++at;
        uintptr_t stop = parseHex (&at, lineEnd);

        if (address >= start && address < stop)
        {
            at = skipSpaces (skipField (at, lineEnd), lineEnd); /* the permissions */
            uintptr_t offset = parseHex (&at, lineEnd);
            at = skipSpaces (skipField (skipField (at, lineEnd), lineEnd), lineEnd); /* device, inode */

            *path = at;
            *pathLength = (size_t) (lineEnd - at);
            *fileOffset = address - start + offset;
            return *pathLength > 0 && *at != '[';
        }
        line = lineEnd + 1;
    }
    return 0;
}

static void put (int fd, const char* text, size_t length)
{
    while (length > 0)
    {
        ssize_t written = write (fd, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= (size_t) written;
    }
}

static void putText (int fd, const char* text)
{
    put (fd, text, strlen (text));
}

static void putNumber (int fd, uintptr_t value, unsigned base)
{
    char digits[2 + 2 * sizeof (value)];
    size_t at = sizeof (digits);
    do
    {
        digits[--at] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0);
    if (base == 16)
    {
        digits[--at] = 'x';
        digits[--at] = '0';
    }
    put (fd, digits + at, sizeof (digits) - at);
}

static void putFrame (int fd, const char* kind, uintptr_t address)
{
    const char* path = 0;
    size_t pathLength = 0;
    uintptr_t offset = 0;

    putText (fd, kind);
    putText (fd, " ");
    putNumber (fd, address, 16);
    putText (fd, " ");
    if (findObject (address, &path, &pathLength, &offset))
    {
        put (fd, path, pathLength);
        putText (fd, "+");
        putNumber (fd, offset, 16);
    }
    else
    {
        putText (fd, "?");
    }
    putText (fd, "\n");
}

/* The faulting instruction, where this processor keeps it. */
static int faultingInstruction (const ucontext_t* context, uintptr_t* pc)
{
#if defined(__x86_64__)
    *pc = (uintptr_t) context->uc_mcontext.gregs[REG_RIP];
    return 1;
#elif defined(__aarch64__)
    *pc = (uintptr_t) context->uc_mcontext.pc;
    return 1;
#else
    (void) context;
    return 0;
#endif
}

/* A call through a bad pointer leaves the unwinder nothing to start from, but the return address of
   that call is still on top of the stack (x86-64) or in the link register (aarch64). */
static uintptr_t lastCaller (const ucontext_t* context)
{
#if defined(__x86_64__)
    return *(const uintptr_t*) context->uc_mcontext.gregs[REG_RSP];
#elif defined(__aarch64__)
    return (uintptr_t) context->uc_mcontext.regs[30];
#else
    (void) context;
    return 0;
#endif
}

static void record (int signal, const ucontext_t* context)
{
    int fd = open (recordPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;

    readMaps();
    putText (fd, "signal ");
    putNumber (fd, (uintptr_t) signal, 10);
    putText (fd, " pid ");
    putNumber (fd, (uintptr_t) getpid(), 10);
    putText (fd, " thread ");
    putNumber (fd, (uintptr_t) gettid(), 10);
    putText (fd, "\n");

    uintptr_t pc;
    if (context != 0 && faultingInstruction (context, &pc))
    {
        putFrame (fd, "pc", pc);

        const char* path;
        size_t pathLength;
        uintptr_t offset;
        if (!findObject (pc, &path, &pathLength, &offset))
            putFrame (fd, "return", lastCaller (context));
    }

    /* The first frames are this handler's own and the signal trampoline's. */
    void* frames[maxFrames];
    int count = backtrace (frames, maxFrames);
    const char* ownPath = 0;
    size_t ownLength = 0;
    uintptr_t unused;
    findObject ((uintptr_t) &record, &ownPath, &ownLength, &unused);

    for (int i = 0; i < count; ++i)
    {
        const char* path = 0;
        size_t pathLength = 0;
        if (findObject ((uintptr_t) frames[i], &path, &pathLength, &unused) && ownPath != 0 &&
            pathLength == ownLength && memcmp (path, ownPath, ownLength) == 0)
            continue;
        putFrame (fd, "frame", (uintptr_t) frames[i]);
    }
    close (fd);
}

/* The thread that is writing a record: maps is shared, and a crash in the handler itself must not
   wait for its own record. */
static pid_t recorder;

static void onCrash (int signal, siginfo_t* info, void* context)
{
    int savedErrno = errno;
    pid_t self = gettid();
    pid_t none = 0;
    while (!__atomic_compare_exchange_n (&recorder, &none, self, 0, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED) &&
           none != self)
    {
        struct timespec pause = {0, 1000000};
        nanosleep (&pause, 0);
        none = 0;
    }
    if (none != self)
    {
        record (signal, (const ucontext_t*) context);
        __atomic_store_n (&recorder, 0, __ATOMIC_RELEASE);
    }

    /* Back to the previous course: a fault raised by an instruction happens again as soon as the
       handler returns; a signal that was sent (abort, kill) or a trap, which does not repeat, is
       sent again and arrives once the handler returns. */
    sigaction (signal, &previous[signal], 0);
    if (info == 0 || info->si_code <= 0 || signal == SIGTRAP || signal == SIGABRT)
        raise (signal);
    errno = savedErrno;
}

__attribute__ ((constructor)) static void installCrashRecord (void)
{
    const char* path = getenv ("TARVO_CRASH_RECORD");
    if (path == 0 || *path == 0 || strlen (path) >= sizeof (recordPath))
        return;
    strcpy (recordPath, path);

    void* warmUp[1];
    backtrace (warmUp, 1);

    struct sigaction action;
    memset (&action, 0, sizeof (action));
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO;
    sigemptyset (&action.sa_mask);

    for (size_t i = 0; i < sizeof (crashSignals) / sizeof (crashSignals[0]); ++i)
        sigaction (crashSignals[i], &action, &previous[crashSignals[i]]);
}
