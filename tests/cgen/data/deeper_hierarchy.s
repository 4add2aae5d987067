	.data
	.align	2
	.globl	class_nameTab
	.globl	Main_protObj
	.globl	Int_protObj
	.globl	String_protObj
	.globl	bool_const0
	.globl	bool_const1
	.globl	_int_tag
	.globl	_bool_tag
	.globl	_string_tag
_int_tag:
	.word	7
_bool_tag:
	.word	8
_string_tag:
	.word	9
	.globl	_MemMgr_INITIALIZER
_MemMgr_INITIALIZER:
	.word	_NoGC_Init
	.globl	_MemMgr_COLLECTOR
_MemMgr_COLLECTOR:
	.word	_NoGC_Collect
	.globl	_MemMgr_TEST
_MemMgr_TEST:
	.word	0
	.word	-1
str_const12:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const1
	.byte	0	
	.align	2
	.word	-1
str_const11:
	.word	9
	.word	6
	.word	String_dispTab
	.word	int_const2
	.ascii	"String"
	.byte	0	
	.align	2
	.word	-1
str_const10:
	.word	9
	.word	6
	.word	String_dispTab
	.word	int_const3
	.ascii	"Bool"
	.byte	0	
	.align	2
	.word	-1
str_const9:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const4
	.ascii	"Int"
	.byte	0	
	.align	2
	.word	-1
str_const8:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const0
	.ascii	"D"
	.byte	0	
	.align	2
	.word	-1
str_const7:
	.word	9
	.word	6
	.word	String_dispTab
	.word	int_const3
	.ascii	"Main"
	.byte	0	
	.align	2
	.word	-1
str_const6:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const0
	.ascii	"C"
	.byte	0	
	.align	2
	.word	-1
str_const5:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const0
	.ascii	"B"
	.byte	0	
	.align	2
	.word	-1
str_const4:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const0
	.ascii	"A"
	.byte	0	
	.align	2
	.word	-1
str_const3:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const5
	.ascii	"IO"
	.byte	0	
	.align	2
	.word	-1
str_const2:
	.word	9
	.word	6
	.word	String_dispTab
	.word	int_const2
	.ascii	"Object"
	.byte	0	
	.align	2
	.word	-1
str_const1:
	.word	9
	.word	8
	.word	String_dispTab
	.word	int_const6
	.ascii	"<basic class>"
	.byte	0	
	.align	2
	.word	-1
str_const0:
	.word	9
	.word	7
	.word	String_dispTab
	.word	int_const7
	.ascii	"test.vorn"
	.byte	0	
	.align	2
	.word	-1
int_const7:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	9
	.word	-1
int_const6:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	13
	.word	-1
int_const5:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	2
	.word	-1
int_const4:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	3
	.word	-1
int_const3:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	4
	.word	-1
int_const2:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	6
	.word	-1
int_const1:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	0
	.word	-1
int_const0:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	1
	.word	-1
bool_const0:
	.word	8
	.word	4
	.word	Bool_dispTab
	.word	0
	.word	-1
bool_const1:
	.word	8
	.word	4
	.word	Bool_dispTab
	.word	1
class_nameTab:
	.word	str_const2
	.word	str_const3
	.word	str_const4
	.word	str_const5
	.word	str_const6
	.word	str_const7
	.word	str_const8
	.word	str_const9
	.word	str_const10
	.word	str_const11
class_objTab:
	.word	Object_protObj
	.word	Object_init
	.word	IO_protObj
	.word	IO_init
	.word	A_protObj
	.word	A_init
	.word	B_protObj
	.word	B_init
	.word	C_protObj
	.word	C_init
	.word	Main_protObj
	.word	Main_init
	.word	D_protObj
	.word	D_init
	.word	Int_protObj
	.word	Int_init
	.word	Bool_protObj
	.word	Bool_init
	.word	String_protObj
	.word	String_init
Object_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
String_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	String.length
	.word	String.concat
	.word	String.substr
Bool_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
Int_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
IO_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	IO.out_string
	.word	IO.out_int
	.word	IO.in_string
	.word	IO.in_int
A_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	A.out_string
	.word	IO.out_int
	.word	IO.in_string
	.word	IO.in_int
	.word	A.f
	.word	A.g
D_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	A.out_string
	.word	D.out_int
	.word	IO.in_string
	.word	IO.in_int
	.word	A.f
	.word	A.g
B_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	A.out_string
	.word	IO.out_int
	.word	IO.in_string
	.word	IO.in_int
	.word	A.f
	.word	B.g
	.word	B.h
C_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	A.out_string
	.word	IO.out_int
	.word	IO.in_string
	.word	IO.in_int
	.word	C.f
	.word	B.g
	.word	B.h
Main_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	A.out_string
	.word	IO.out_int
	.word	IO.in_string
	.word	IO.in_int
	.word	C.f
	.word	B.g
	.word	B.h
	.word	Main.main
	.word	-1
Object_protObj:
	.word	0
	.word	3
	.word	Object_dispTab
	.word	-1
String_protObj:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const1
	.word	0
	.word	-1
Bool_protObj:
	.word	8
	.word	4
	.word	Bool_dispTab
	.word	0
	.word	-1
Int_protObj:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	0
	.word	-1
IO_protObj:
	.word	1
	.word	3
	.word	IO_dispTab
	.word	-1
A_protObj:
	.word	2
	.word	4
	.word	A_dispTab
	.word	int_const1
	.word	-1
D_protObj:
	.word	6
	.word	4
	.word	D_dispTab
	.word	int_const1
	.word	-1
B_protObj:
	.word	3
	.word	5
	.word	B_dispTab
	.word	int_const1
	.word	str_const12
	.word	-1
C_protObj:
	.word	4
	.word	6
	.word	C_dispTab
	.word	int_const1
	.word	str_const12
	.word	bool_const0
	.word	-1
Main_protObj:
	.word	5
	.word	6
	.word	Main_dispTab
	.word	int_const1
	.word	str_const12
	.word	bool_const0
	.globl	heap_start
heap_start:
	.word	0
