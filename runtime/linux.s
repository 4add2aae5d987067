#
# The Linux layer of the Vorn runtime: what runtime/runtime.s needs from MIPS32 Linux (o32
# system calls), behind the labels that file lists. The program runs as a static little-endian
# executable, under qemu-mipsel or on MIPS hardware.
#
# This file is written in the same syntax as the rest of the runtime and the generated code (no
# commas between operands); vornc turns all three into the GNU assembler's syntax, assembles
# them as one file, this file first, and links the result with `mipsel-linux-gnu-ld -static`
# (compiler/native.cc). The linker provides _end, the end of the static data.
#
# The stack. __start maps a stack of 4 MiB, the same bound the SPIM layer sets, with 1 MiB of
# inaccessible guard below it, and makes it the program's stack. A store past the bound faults
# in the guard; the signal handler runs on a stack of its own (sigaltstack) and reports a stack
# overflow whenever $sp is below the stack. A frame larger than the guard could jump past it:
# frames stay far below that size.
#
# Traps. Arithmetic overflow raises SIGFPE; the divisor check of div ends in `break 7` and the
# overflow check (-2^31 / -1) in `break 6`, which Linux turns into SIGFPE and qemu-mipsel into
# SIGTRAP; a bad address raises SIGSEGV, an unaligned one SIGBUS, a word that is not an
# instruction SIGILL. The handler maps each to the exception code SPIM gives the same fault, so
# that both engines report it alike.
#
# System calls may change $t0-$t9 (and $v0, $v1, $a3) on MIPS hardware; _linux_syscall keeps
# them.
#
	.data
	.align	2
_linux_alt_stack: .space 65536			# where the signal handler runs
_linux_stack_base: .word	0			# the lowest address of the program's stack
_linux_in_trap:	.word	0			# 1 once a trap is being reported
_linux_action:	.word	1207959560		# sa_flags: SA_SIGINFO, SA_ONSTACK, SA_NODEFER
		.word	_linux_signal		# sa_handler
		.word	0			# sa_mask: nothing blocked
		.word	0
		.word	0
		.word	0
_linux_alt:	.word	_linux_alt_stack	# ss_sp
		.word	65536			# ss_size
		.word	0			# ss_flags
_LINUX_STACK_BYTES = 4194304			# the program's stack
_LINUX_GUARD_BYTES = 1048576			# the inaccessible guard below it
_LINUX_MAP_BYTES = 5242880			# both
_LINUX_PROT_RW = 3				# PROT_READ | PROT_WRITE
_LINUX_MAP_ANON = 3074				# MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE
_SYS_READ = 4003
_SYS_WRITE = 4004
_SYS_MPROTECT = 4125
_SYS_RT_SIGACTION = 4194
_SYS_SIGALTSTACK = 4206
_SYS_MMAP2 = 4210
_SYS_EXIT_GROUP = 4246
_EINTR = 4

	.text
	.cfi_sections	.debug_frame		# gdb's frame information, not loaded with the code

#
# __start: Linux enters here with argc at 0($sp), then argv and the environment. Maps the
# stack, installs the signal handler, and starts the runtime on the new stack.
#
	.globl	__start
__start:
	lw	$s0 0($sp)			# argc
	sll	$s0 $s0 2
	addu	$s0 $s0 $sp
	addiu	$s0 $s0 8			# the environment: after argv and its NULL
	li	$a0 _LINUX_MAP_BYTES
	jal	_linux_map
	beqz	$v0 _linux_no_stack
	move	$s1 $v0
	move	$a0 $v0				# the guard
	li	$a1 _LINUX_GUARD_BYTES
	li	$a2 0				# PROT_NONE
	li	$v0 _SYS_MPROTECT
	jal	_linux_syscall
	bnez	$a3 _linux_no_stack
	li	$t0 _LINUX_GUARD_BYTES
	addu	$s1 $s1 $t0
	sw	$s1 _linux_stack_base
	la	$a0 _linux_alt
	move	$a1 $zero
	li	$v0 _SYS_SIGALTSTACK
	jal	_linux_syscall
	li	$a0 4				# SIGILL
	jal	_linux_catch
	li	$a0 5				# SIGTRAP
	jal	_linux_catch
	li	$a0 8				# SIGFPE
	jal	_linux_catch
	li	$a0 10				# SIGBUS
	jal	_linux_catch
	li	$a0 11				# SIGSEGV
	jal	_linux_catch
	li	$t0 _LINUX_STACK_BYTES
	addu	$sp $s1 $t0
	move	$a0 $s0
	la	$a1 _end
	move	$a2 $s1
	j	_vorn_start
_linux_no_stack:
	li	$a0 1
	j	_sys_exit

#
# _linux_catch: $a0 = a signal number. Makes _linux_signal its handler.
# Changes $v0, $v1, $a1-$a3.
#
_linux_catch:
	la	$a1 _linux_action
	move	$a2 $zero
	li	$a3 16				# the size of a signal set
	li	$v0 _SYS_RT_SIGACTION
	j	_linux_syscall

#
# _linux_map: $a0 = a length. Maps that many bytes of fresh memory, readable and writable,
# taken from the system as they are used. Returns $v0 = their address, or 0 when the system has
# no room for them. Changes $v0, $v1, $a0-$a3.
#
_linux_map:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	move	$a1 $a0
	move	$a0 $zero
	li	$a2 _LINUX_PROT_RW
	li	$a3 _LINUX_MAP_ANON
	li	$v1 -1				# no file
	li	$v0 _SYS_MMAP2
	jal	_linux_syscall
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	beqz	$a3 _linux_map_done
	move	$v0 $zero
_linux_map_done:
	jr	$ra

#
# _linux_syscall: $v0 = a system call number, $a0-$a3 its first four arguments and $v1 its
# fifth (a sixth is 0). Makes the call, keeping $t0-$t9. Returns $v0 = its result and $a3 = 0,
# or $v0 = an error number and $a3 = 1. Changes $v0, $v1, $a3.
#
_linux_syscall:
	addiu	$sp $sp -64			# arguments five and six at 16 and 20($sp)
	sw	$v1 16($sp)
	sw	$zero 20($sp)
	sw	$t0 24($sp)
	sw	$t1 28($sp)
	sw	$t2 32($sp)
	sw	$t3 36($sp)
	sw	$t4 40($sp)
	sw	$t5 44($sp)
	sw	$t6 48($sp)
	sw	$t7 52($sp)
	sw	$t8 56($sp)
	sw	$t9 60($sp)
	syscall
	lw	$t0 24($sp)
	lw	$t1 28($sp)
	lw	$t2 32($sp)
	lw	$t3 36($sp)
	lw	$t4 40($sp)
	lw	$t5 44($sp)
	lw	$t6 48($sp)
	lw	$t7 52($sp)
	lw	$t8 56($sp)
	lw	$t9 60($sp)
	addiu	$sp $sp 64
	jr	$ra

#
# _sys_write: $a0 = stream (1 or 2), $a1 = address, $a2 = length. Returns $v0 = 0 when every
# byte was written. Changes $v0, $v1, $a1-$a3.
#
_sys_write:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
_sys_write_more:
	blez	$a2 _sys_write_done
	li	$v0 _SYS_WRITE
	jal	_linux_syscall
	bnez	$a3 _sys_write_error
	blez	$v0 _sys_write_failed
	addu	$a1 $a1 $v0
	subu	$a2 $a2 $v0
	b	_sys_write_more
_sys_write_error:
	li	$a3 _EINTR
	beq	$v0 $a3 _sys_write_more
_sys_write_failed:
	li	$v0 1
	b	_sys_write_return
_sys_write_done:
	move	$v0 $zero
_sys_write_return:
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _sys_read: $a0 = address, $a1 = length. Returns $v0 = the bytes read from standard input, 0
# at the end of the input or after an error. Changes $v0, $v1, $a0-$a3.
#
_sys_read:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	move	$a2 $a1
	move	$a1 $a0
	move	$a0 $zero
_sys_read_again:
	li	$v0 _SYS_READ
	jal	_linux_syscall
	beqz	$a3 _sys_read_done
	li	$a3 _EINTR
	beq	$v0 $a3 _sys_read_again
	move	$v0 $zero
_sys_read_done:
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _sys_exit: $a0 = the exit status. Does not return.
#
_sys_exit:
	li	$v0 _SYS_EXIT_GROUP
	syscall

#
# _sys_heap_init: $a0 = the most bytes the heap may take. Maps them at once; the system hands
# out memory only as it is used. Returns $v0 = their address, or 0. Changes $v0, $v1, $a0-$a3.
#
_sys_heap_init:
	j	_linux_map

#
# _sys_heap_grow: $a0 = the new end of the heap, which _sys_heap_init has already mapped.
# Returns $v0 = 0. Changes $v0.
#
_sys_heap_grow:
	move	$v0 $zero
	jr	$ra

#
# _linux_signal: the handler of the fault signals, entered with $a0 = the signal, $a1 = its
# siginfo and $a2 = the interrupted context, on the alternate stack. Reports a stack overflow
# when the interrupted $sp is below the stack, otherwise the fault by the code SPIM gives it,
# with the interrupted $ra (kept in $t8 until then). A fault while reporting one ends the
# program at once with status 1. Does not return.
#
_linux_signal:
	lw	$t0 _linux_in_trap
	bnez	$t0 _linux_fault_again
	li	$t0 1
	sw	$t0 _linux_in_trap
	move	$t9 $a0
	lw	$t1 12($a1)			# si_addr
	lw	$t2 4($a1)			# si_code
	lw	$t8 288($a2)			# $ra: sc_regs[31] (sc_regs at 40, 8 bytes each)
	lw	$a3 280($a2)			# $fp: sc_regs[30]
	lw	$t3 272($a2)			# $sp: sc_regs[29]
	lw	$a1 32($a2)			# the faulting instruction: sc_pc
	move	$a2 $t3
	lw	$t0 _linux_stack_base
	bltu	$a2 $t0 _linux_stack
	li	$t0 8
	beq	$t9 $t0 _linux_fpe
	li	$t0 5
	beq	$t9 $t0 _linux_trap
	li	$t0 11
	beq	$t9 $t0 _linux_segv
	li	$t0 10
	beq	$t9 $t0 _linux_bus
	li	$a0 10				# SIGILL: reserved instruction
	j	_linux_machine
_linux_fpe:
	li	$a0 9				# FPE_INTDIV (1): as SPIM's break
	li	$t0 2				# FPE_INTOVF
	bne	$t2 $t0 _linux_machine
	li	$a0 12				# arithmetic overflow
	j	_linux_machine
_linux_trap:
	jal	_linux_break_code
	li	$a0 9				# a break: the divisor check
	li	$t0 6				# the overflow check of div
	bne	$v0 $t0 _linux_machine
	li	$a0 12
	j	_linux_machine
_linux_segv:
	li	$a0 7				# a data address outside memory
	bne	$t1 $a1 _linux_machine
	li	$a0 6				# an instruction fetched outside memory
	j	_linux_machine
_linux_bus:
	li	$a0 4				# an unaligned load or fetch
	beq	$t1 $a1 _linux_machine
	lw	$t0 0($a1)
	srl	$t0 $t0 29
	li	$t1 5				# opcodes 0x28 to 0x2f: stores
	bne	$t0 $t1 _linux_machine
	li	$a0 5				# an unaligned store
	j	_linux_machine
_linux_fault_again:
	li	$a0 1
	j	_sys_exit
_linux_stack:
	move	$ra $t8
	j	_stack_trap
_linux_machine:
	move	$ra $t8
	j	_machine_trap

#
# _linux_break_code: $a1 = the address of the instruction that raised SIGTRAP (or of the branch
# before it). Returns $v0 = the code of that break or trap instruction. Changes $v0, $t0, $t1.
#
_linux_break_code:
	lw	$t0 0($a1)
	andi	$t1 $t0 63			# the function field
	li	$v0 13				# break
	beq	$t1 $v0 _linux_break_field
	li	$v0 52				# teq
	beq	$t1 $v0 _linux_trap_field
	lw	$t0 4($a1)			# the instruction was in a delay slot
	andi	$t1 $t0 63
_linux_break_field:
	srl	$v0 $t0 16			# break N keeps N in bits 16 to 25
	andi	$v0 $v0 1023
	jr	$ra
_linux_trap_field:
	srl	$v0 $t0 6			# teq keeps its code in bits 6 to 15
	andi	$v0 $v0 1023
	jr	$ra

#
# _error_stop: where gdb stops at every runtime error (`break _error_stop`), entered with $a1 =
# the address where the error happened and $v1, $a2, $a3 = $ra, $sp and $fp there. Does nothing.
# Its frame information makes the frame it returns to, for gdb, the error's place: pc $a1, $sp
# $a2, $fp $a3, so that `bt` starts at the Vorn line of the error.
#
	.globl	_error_stop
_error_stop:
	.cfi_startproc
	.cfi_def_cfa	6, 0
	.cfi_register	31, 5
	.cfi_register	30, 7
	jr	$ra
	.cfi_endproc
