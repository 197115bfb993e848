#!/usr/bin/env python3
"""without_user_namespaces.py COMMAND [ARG...]: runs COMMAND where creating a user namespace
fails with EPERM, as on a system that forbids them to ordinary users. A seccomp filter
refuses unshare() and clone() with CLONE_NEWUSER, and clone3() with ENOSYS so that the C
library falls back to clone(). x86-64 only; other architectures run the command unchanged.
"""

import ctypes
import errno
import os
import platform
import struct
import sys

PR_SET_NO_NEW_PRIVS = 38
PR_SET_SECCOMP = 22
SECCOMP_MODE_FILTER = 2
SECCOMP_RET_ALLOW = 0x7FFF0000
SECCOMP_RET_ERRNO = 0x00050000
AUDIT_ARCH_X86_64 = 0xC000003E
CLONE_NEWUSER = 0x10000000
NR_CLONE, NR_UNSHARE, NR_CLONE3 = 56, 272, 435

# BPF opcodes
LD_W_ABS = 0x20
JEQ_K = 0x15
JSET_K = 0x45
RET_K = 0x06


def insn(code, jt, jf, k):
    return struct.pack("HBBI", code, jt, jf, k)


def program():
    allow, eperm, enosys = 8, 9, 10  # indices of the three answers

    def to(target, at):  # a jump offset counts from the next instruction
        return target - at - 1

    return b"".join([
        insn(LD_W_ABS, 0, 0, 4),                                 # 0: arch
        insn(JEQ_K, 0, to(allow, 1), AUDIT_ARCH_X86_64),         # 1
        insn(LD_W_ABS, 0, 0, 0),                                 # 2: syscall number
        insn(JEQ_K, to(enosys, 3), 0, NR_CLONE3),                # 3
        insn(JEQ_K, to(6, 4), 0, NR_CLONE),                      # 4
        insn(JEQ_K, 0, to(allow, 5), NR_UNSHARE),                # 5
        insn(LD_W_ABS, 0, 0, 16),                                # 6: low word of flags
        insn(JSET_K, to(eperm, 7), 0, CLONE_NEWUSER),            # 7
        insn(RET_K, 0, 0, SECCOMP_RET_ALLOW),                    # 8
        insn(RET_K, 0, 0, SECCOMP_RET_ERRNO | errno.EPERM),      # 9
        insn(RET_K, 0, 0, SECCOMP_RET_ERRNO | errno.ENOSYS),     # 10
    ])


def install():
    code = program()
    count = len(code) // 8
    buffer = ctypes.create_string_buffer(code)

    class SockFprog(ctypes.Structure):
        _fields_ = [("len", ctypes.c_ushort), ("filter", ctypes.c_void_p)]

    prog = SockFprog(count, ctypes.addressof(buffer))
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0:
        sys.exit(f"prctl(NO_NEW_PRIVS): {os.strerror(ctypes.get_errno())}")
    if libc.prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, ctypes.byref(prog), 0, 0) != 0:
        sys.exit(f"prctl(SECCOMP): {os.strerror(ctypes.get_errno())}")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if platform.machine() == "x86_64":
        install()
    os.execvp(sys.argv[1], sys.argv[1:])


if __name__ == "__main__":
    main()
