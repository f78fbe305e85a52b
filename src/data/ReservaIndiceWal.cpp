// A SQLite VFS over the system's default one that allocates the mapped regions of
// the write-ahead log's index before handing them to SQLite, and reads what that
// index says of the checkpoints.
#include "data/ReservaIndiceWal.h"
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

namespace kelmo {
namespace {

sqlite3_vfs *base = nullptr; // the VFS this one wraps
sqlite3_vfs reserva;

// A file of this VFS: the base VFS's file follows it in the same allocation.
struct Arquivo {
    sqlite3_file pai;
    sqlite3_io_methods metodos; // the base file's, with xShmMap replaced
    volatile void *indice;      // the index's first region, once mapped
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

Arquivo *arquivo(sqlite3_file *f) { return reinterpret_cast<Arquivo *>(f); }
sqlite3_file *real(sqlite3_file *f) { return arquivo(f)->real(); }

bool semEspaco(int erro) { return erro == ENOSPC || erro == EDQUOT; }

int alocaComMadvise(void *inicio, std::size_t tamanho)
{
    return madvise(inicio, tamanho, MADV_POPULATE_WRITE) == 0 ? 0 : errno;
}

std::atomic<AlocacaoPaginas> alocacao{alocaComMadvise};

// Makes the file system allocate every page of a mapped region: a write fault on
// each, which fails here with an error rather than later with SIGBUS.
int reservaPaginas(volatile void *inicio, int tamanho)
{
    const auto pagina = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto de = reinterpret_cast<std::uintptr_t>(inicio) & ~(pagina - 1);
    const auto ate = reinterpret_cast<std::uintptr_t>(inicio) + std::uintptr_t(tamanho);
    return resultadoDaAlocacao(alocacao.load()(reinterpret_cast<void *>(de), ate - de));
}

int shmMap(sqlite3_file *f, int regiao, int tamanho, int estende, void volatile **pp)
{
    sqlite3_file *r = real(f);
    errno = 0;
    int rc = r->pMethods->xShmMap(r, regiao, tamanho, estende, pp);
    // SQLite grows the file by writes, which fail this way on a full disk.
    if (rc == SQLITE_IOERR_SHMSIZE && semEspaco(errno))
        return SQLITE_FULL;
    if (rc != SQLITE_OK || *pp == nullptr)
        return rc;
    rc = reservaPaginas(*pp, tamanho);
    if (rc != SQLITE_OK) {
        *pp = nullptr;
        return rc;
    }
    if (regiao == 0)
        arquivo(f)->indice = *pp;
    return rc;
}

// The io methods just hand over to the base file's.
int xClose(sqlite3_file *f)
{
    sqlite3_file *r = real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int xWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xWrite(real(f), b, n, o); }
int xTruncate(sqlite3_file *f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
int xSync(sqlite3_file *f, int fl) { return real(f)->pMethods->xSync(real(f), fl); }
int xFileSize(sqlite3_file *f, sqlite3_int64 *n) { return real(f)->pMethods->xFileSize(real(f), n); }
int xLock(sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file *f, int *o) { return real(f)->pMethods->xCheckReservedLock(real(f), o); }
int xFileControl(sqlite3_file *f, int op, void *a)
{
    return real(f)->pMethods->xFileControl(real(f), op, a);
}
int xSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmLock(sqlite3_file *f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void xShmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file *f, int apaga)
{
    arquivo(f)->indice = nullptr;
    return real(f)->pMethods->xShmUnmap(real(f), apaga);
}
int xFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **pp) { return real(f)->pMethods->xFetch(real(f), o, n, pp); }
int xUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

int xOpen(sqlite3_vfs *, sqlite3_filename nome, sqlite3_file *f, int flags, int *saida)
{
    Arquivo *a = arquivo(f);
    a->pai.pMethods = nullptr;
    a->indice = nullptr;
    sqlite3_file *r = a->real();
    const int rc = base->xOpen(base, nome, r, flags, saida);
    if (!r->pMethods)
        return rc;
    // Only what the base file has is offered, as it offers it.
    const sqlite3_io_methods *m = r->pMethods;
    sqlite3_io_methods &n = a->metodos;
    std::memset(&n, 0, sizeof n);
    n.iVersion = m->iVersion;
    n.xClose = xClose;
    n.xRead = xRead;
    n.xWrite = xWrite;
    n.xTruncate = xTruncate;
    n.xSync = xSync;
    n.xFileSize = xFileSize;
    n.xLock = xLock;
    n.xUnlock = xUnlock;
    n.xCheckReservedLock = xCheckReservedLock;
    n.xFileControl = xFileControl;
    n.xSectorSize = xSectorSize;
    n.xDeviceCharacteristics = xDeviceCharacteristics;
    if (m->iVersion >= 2) {
        n.xShmMap = m->xShmMap ? shmMap : nullptr;
        n.xShmLock = m->xShmLock ? xShmLock : nullptr;
        n.xShmBarrier = m->xShmBarrier ? xShmBarrier : nullptr;
        n.xShmUnmap = m->xShmUnmap ? xShmUnmap : nullptr;
    }
    if (m->iVersion >= 3) {
        n.xFetch = m->xFetch ? xFetch : nullptr;
        n.xUnfetch = m->xUnfetch ? xUnfetch : nullptr;
    }
    a->pai.pMethods = &n;
    return rc;
}

// The VFS's other calls are the base VFS's.
int xDelete(sqlite3_vfs *, const char *n, int s) { return base->xDelete(base, n, s); }
int xAccess(sqlite3_vfs *, const char *n, int fl, int *o) { return base->xAccess(base, n, fl, o); }
int xFullPathname(sqlite3_vfs *, const char *n, int t, char *o) { return base->xFullPathname(base, n, t, o); }
void *xDlOpen(sqlite3_vfs *, const char *n) { return base->xDlOpen(base, n); }
void xDlError(sqlite3_vfs *, int n, char *o) { base->xDlError(base, n, o); }
void (*xDlSym(sqlite3_vfs *, void *h, const char *s))(void) { return base->xDlSym(base, h, s); }
void xDlClose(sqlite3_vfs *, void *h) { base->xDlClose(base, h); }
int xRandomness(sqlite3_vfs *, int n, char *o) { return base->xRandomness(base, n, o); }
int xSleep(sqlite3_vfs *, int us) { return base->xSleep(base, us); }
int xCurrentTime(sqlite3_vfs *, double *o) { return base->xCurrentTime(base, o); }
int xGetLastError(sqlite3_vfs *, int n, char *o) { return base->xGetLastError ? base->xGetLastError(base, n, o) : 0; }
int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *o) { return base->xCurrentTimeInt64(base, o); }
int xSetSystemCall(sqlite3_vfs *, const char *n, sqlite3_syscall_ptr p) { return base->xSetSystemCall(base, n, p); }
sqlite3_syscall_ptr xGetSystemCall(sqlite3_vfs *, const char *n) { return base->xGetSystemCall(base, n); }
const char *xNextSystemCall(sqlite3_vfs *, const char *n) { return base->xNextSystemCall(base, n); }

} // namespace

void instalaReservaIndiceWal()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        base = sqlite3_vfs_find(nullptr);
        if (!base)
            return;
        std::memset(&reserva, 0, sizeof reserva);
        reserva.iVersion = base->iVersion;
        reserva.szOsFile = int(sizeof(Arquivo)) + base->szOsFile;
        reserva.mxPathname = base->mxPathname;
        reserva.zName = "kelmo-reserva";
        reserva.xOpen = xOpen;
        reserva.xDelete = xDelete;
        reserva.xAccess = xAccess;
        reserva.xFullPathname = xFullPathname;
        reserva.xDlOpen = xDlOpen;
        reserva.xDlError = xDlError;
        reserva.xDlSym = xDlSym;
        reserva.xDlClose = xDlClose;
        reserva.xRandomness = xRandomness;
        reserva.xSleep = xSleep;
        reserva.xCurrentTime = xCurrentTime;
        reserva.xGetLastError = xGetLastError;
        if (base->iVersion >= 2)
            reserva.xCurrentTimeInt64 = xCurrentTimeInt64;
        if (base->iVersion >= 3) {
            reserva.xSetSystemCall = xSetSystemCall;
            reserva.xGetSystemCall = xGetSystemCall;
            reserva.xNextSystemCall = xNextSystemCall;
        }
        sqlite3_vfs_register(&reserva, 1);
    });
}

int resultadoDaAlocacao(int erro)
{
    switch (erro) {
    case 0:
        return SQLITE_OK;
    // The kind of allocation is not there: a kernel without it (before Linux
    // 5.14), a file system that does not offer it, a sandbox that forbids the call.
    // SQLite's own way goes on (it grows the index by writes).
    case EINVAL:
    case EOPNOTSUPP:
    case ENOSYS:
    case EPERM:
    case EACCES:
        return SQLITE_OK;
    // The file system could not give the pages their blocks (EFAULT: the fault that
    // would have been SIGBUS on a write into the region).
    case ENOSPC:
    case EDQUOT:
    case EFAULT:
        return SQLITE_FULL;
    case ENOMEM:
        return SQLITE_IOERR_NOMEM;
    default:
        return SQLITE_IOERR_SHMSIZE;
    }
}

void defineAlocacaoPaginas(AlocacaoPaginas a)
{
    alocacao.store(a ? a : alocaComMadvise);
}

namespace {

// The database file of `banco` as this VFS opened it; null for another VFS's.
Arquivo *arquivoDe(sqlite3 *banco)
{
    sqlite3_file *f = nullptr;
    if (!banco || sqlite3_file_control(banco, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f
        || f->pMethods != &arquivo(f)->metodos)
        return nullptr;
    return arquivo(f);
}

sqlite3_file *arquivoDoBanco(sqlite3 *banco)
{
    sqlite3_file *f = nullptr;
    if (!banco || sqlite3_file_control(banco, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f
        || !f->pMethods)
        return nullptr;
    return f;
}

// The index's layout (SQLite's documented WAL-index format): two copies of a
// 48-byte header, the second written first, then the checkpoint's state, whose
// first word counts the log's frames already copied into the database file.
constexpr int TamanhoCabecalho = 48;
constexpr int PosicaoSal = 32;       // the log's two salts, in each header
constexpr int PosicaoCopiados = 96;  // nBackfill
constexpr int TravaCheckpoint = 1;   // the checkpoint's lock, among the index's locks

} // namespace

std::optional<MarcaCheckpoint> marcaCheckpoint(sqlite3 *banco)
{
    Arquivo *a = arquivoDe(banco);
    if (!a || !a->indice)
        return std::nullopt;
    const volatile unsigned char *p = static_cast<const volatile unsigned char *>(a->indice);
    // Read as SQLite's readers do: both header copies alike, or a writer is busy
    // with them.
    for (int vez = 0; vez < 3; ++vez) {
        unsigned char c1[TamanhoCabecalho], c2[TamanhoCabecalho];
        for (int i = 0; i < TamanhoCabecalho; ++i)
            c1[i] = p[i];
        std::atomic_thread_fence(std::memory_order_acquire);
        for (int i = 0; i < TamanhoCabecalho; ++i)
            c2[i] = p[TamanhoCabecalho + i];
        if (std::memcmp(c1, c2, TamanhoCabecalho) != 0)
            continue;
        MarcaCheckpoint m;
        std::memcpy(&m.sal1, c1 + PosicaoSal, 4);
        std::memcpy(&m.sal2, c1 + PosicaoSal + 4, 4);
        m.copiados = *reinterpret_cast<const volatile std::uint32_t *>(p + PosicaoCopiados);
        return m;
    }
    return std::nullopt;
}

bool semCheckpointEmCurso(sqlite3 *banco, const std::function<void()> &enquanto)
{
    sqlite3_file *f = arquivoDoBanco(banco);
    if (!f || f->pMethods->iVersion < 2 || !f->pMethods->xShmLock)
        return false;
    if (f->pMethods->xShmLock(f, TravaCheckpoint, 1, SQLITE_SHM_LOCK | SQLITE_SHM_EXCLUSIVE) != SQLITE_OK)
        return false;
    enquanto();
    f->pMethods->xShmLock(f, TravaCheckpoint, 1, SQLITE_SHM_UNLOCK | SQLITE_SHM_EXCLUSIVE);
    return true;
}

bool esvaziaLogSeUnico(sqlite3 *banco)
{
    sqlite3_file *f = arquivoDoBanco(banco);
    sqlite3_file *log = nullptr;
    if (!f || sqlite3_file_control(banco, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log
        || !log->pMethods)
        return false;
    // The lock SQLite takes at a close to know that it is the last connection.
    bool esvaziado = false;
    if (f->pMethods->xLock(f, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK)
        esvaziado = log->pMethods->xTruncate(log, 0) == SQLITE_OK && log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK;
    f->pMethods->xUnlock(f, SQLITE_LOCK_SHARED);
    return esvaziado;
}

} // namespace kelmo
