/* Preloaded into Wine's 32-bit loader when it runs under qemu's user-mode emulator.
 *
 * At start-up Wine reserves its address space with many mmap calls (PROT_NONE, MAP_NORESERVE,
 * MAP_FIXED_NOREPLACE, halving from 2 GiB down). qemu 7.2 ignores MAP_FIXED_NOREPLACE and answers
 * each such call only after a slow search of the emulated address space, so a start takes about a
 * minute. Refusing exactly those calls at once (EEXIST, as the kernel does for a taken range) lets
 * Wine go on without the reservation; every other mapping is passed to the kernel unchanged.
 *
 * Built with `gcc -m32 -shared -nostdlib`: no header and no 32-bit C library is needed to build
 * it; errno is reached through the loader's own C library at run time. */

typedef unsigned int size_t;
typedef long long off64_t;

extern int* __errno_location(void);

#define PROT_NONE 0
#define MAP_NORESERVE 0x4000
#define MAP_FIXED_NOREPLACE 0x100000
#define EEXIST 17
#define EOVERFLOW 75
#define NR_OLD_MMAP 90 /* i386 mmap: one pointer to the six arguments, offset in bytes */

struct old_mmap_args {
  unsigned long addr, length, prot, flags, fd, offset;
};

static long old_mmap(struct old_mmap_args* args) {
  long result;
  __asm__ volatile("int $0x80" : "=a"(result) : "0"(NR_OLD_MMAP), "b"(args) : "memory");
  return result;
}

void* mmap64(void* addr, size_t length, int prot, int flags, int fd, off64_t offset) {
  if (prot == PROT_NONE && (flags & MAP_NORESERVE) && (flags & MAP_FIXED_NOREPLACE)) {
    *__errno_location() = EEXIST;
    return (void*)-1;
  }
  if ((unsigned long long)offset > 0xFFFFFFFFULL) { /* beyond what this call can pass */
    *__errno_location() = EOVERFLOW;
    return (void*)-1;
  }
  struct old_mmap_args args = {(unsigned long)addr, length,
                               (unsigned long)prot, (unsigned long)flags,
                               (unsigned long)fd,   (unsigned long)offset};
  long result = old_mmap(&args);
  if ((unsigned long)result > 0xFFFFF000UL) {
    *__errno_location() = (int)-result;
    return (void*)-1;
  }
  return (void*)result;
}

void* mmap(void* addr, size_t length, int prot, int flags, int fd, long offset) {
  return mmap64(addr, length, prot, flags, fd, offset);
}
