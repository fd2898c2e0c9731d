; A small self-extracting installer for DOS, the stand-in for the maker's real ones in the demo and
; the tests. Started in the installer store it unpacks, as they do, into the folder named by the
; program code: the program folder !ST! (its HELPY\Z.Z written last, to say that unpacking is
; complete) and the batch file ST.BAT.
;
; What it unpacks is told by 16 bytes at the end of its own file (the self-extractor's "archive"),
; so that one assembled program serves every program code:
;   0-2  program code, 3-4 stem, 5-9 version (NUL-padded)
;   10   'M' writes the marker file; 'N' never does, but runs on for about three seconds and then
;        writes LATE.TXT in its working folder (an installer that hangs); 'K' writes the marker
;        file and then waits for a key, as installers that end with "press any key" do
;   11   a drive letter, or NUL: also writes <letter>:\SFXTEST.TXT, through that drive by its
;        absolute path
;   12-15 "VSFX"
; Exit code 0 on success, 1 when it cannot read its own tail, 2 when a file cannot be written.

bits 16
cpu 8086

section mz start=0
        db 'MZ'
        dw image_size % 512            ; bytes in the last page
        dw (image_size + 511) / 512     ; pages
        dw 0                            ; relocations
        dw header_size / 16             ; header paragraphs
        dw 0x100                        ; extra paragraphs needed (the stack)
        dw 0xFFFF                       ; extra paragraphs wanted
        dw 0                            ; SS, relative
        dw image_size + 0x1000 - 2      ; SP
        dw 0                            ; checksum
        dw start                        ; IP
        dw 0                            ; CS, relative
        dw header_size                  ; relocation table
        dw 0                            ; overlay
        times 0x3C - ($ - $$) db 0
        dd 0                            ; no new header: a DOS program, not a Windows one
header_size equ 64
P1 equ 0x81
P2 equ 0x82
P3 equ 0x83
P4 equ 0x84
P5 equ 0x85
P6 equ 0x86
P7 equ 0x87
P8 equ 0x88
P9 equ 0x89
P10 equ 0x8A
P11 equ 0x8B
P12 equ 0x8C

section code start=header_size vstart=0

start:
        push es                         ; the PSP
        mov ax, cs
        mov ds, ax
        pop word [psp]

        ; Our own path follows the environment: its strings, an empty one, a count word.
        mov es, [psp]
        mov es, [es:0x2C]
        xor di, di
.env:   cmp word [es:di], 0
        je .found
        inc di
        jmp .env
.found: add di, 4
        push ds
        push es
        pop ds
        mov dx, di
        mov ax, 0x3D00                  ; open, read only
        int 0x21
        pop ds
        jc no_tail
        mov bx, ax
        mov ax, 0x4202                  ; to 16 bytes before the end
        mov cx, 0xFFFF
        mov dx, -16
        int 0x21
        jc no_tail
        mov ah, 0x3F
        mov cx, 16
        mov dx, tail
        int 0x21
        jc no_tail
        cmp ax, 16
        jne no_tail
        mov ah, 0x3E
        int 0x21
        cmp word [tail + 12], 'VS'
        jne no_tail
        cmp word [tail + 14], 'FX'
        jne no_tail

        mov si, t_unpack
        call make_dir
        mov si, t_program
        call make_dir
        mov si, t_helpy
        call make_dir
        mov si, t_version
        mov bp, c_version
        call write_file
        mov si, t_help
        mov bp, c_help
        call write_file
        mov si, t_batch
        mov bp, c_batch
        call write_file
        cmp byte [tail + 11], 0
        je .marker
        mov si, t_other
        mov bp, c_version
        call write_file
.marker:
        cmp byte [tail + 10], 'N'
        je hang
        mov si, t_marker
        mov bp, c_empty
        call write_file
        cmp byte [tail + 10], 'K'
        jne .done
        mov dx, t_press
        mov ah, 0x09
        int 0x21
        xor ah, ah                      ; waits for a key
        int 0x16
.done:  mov ax, 0x4C00
        int 0x21

; Runs on for about three seconds (55 ticks of the 18.2 Hz clock), then writes LATE.TXT.
hang:
        xor ah, ah
        int 0x1A
        mov [since], dx
.wait:  xor ah, ah
        int 0x1A
        sub dx, [since]
        cmp dx, 55
        jb .wait
        mov si, t_late
        mov bp, c_version
        call write_file
        mov ax, 0x4C00
        int 0x21

no_tail:
        mov ax, 0x4C01
        int 0x21

; Expands the template at SI into the path buffer and makes that folder (an existing one is fine).
make_dir:
        mov di, path
        call expand
        mov dx, path
        mov ah, 0x39
        int 0x21
        ret

; Writes the file named by the template at SI with the text of the template at BP.
write_file:
        mov di, path
        call expand
        mov si, bp
        mov di, text
        call expand
        mov cx, di
        sub cx, text + 1                ; without the closing NUL
        push cx
        mov dx, path
        xor cx, cx
        mov ah, 0x3C                    ; create
        int 0x21
        pop cx
        jc .fail
        mov bx, ax
        mov dx, text
        mov ah, 0x40
        int 0x21
        jc .fail
        mov ah, 0x3E
        int 0x21
        ret
.fail:  mov ax, 0x4C02
        int 0x21

; Copies the NUL-ended template at SI to DI: bytes 81h to 8Ch stand for the tail's bytes 0 to 11,
; and a NUL there stands for nothing. DI ends after the closing NUL.
expand:
        lodsb
        cmp al, 0x81
        jb .store
        cmp al, 0x8C
        ja .store
        mov bl, al
        xor bh, bh
        mov al, [tail + bx - 0x81]
        test al, al
        jz expand
.store: mov [di], al
        inc di
        test al, al
        jnz expand
        ret

t_unpack  db P1, P2, P3, 0
t_program db P1, P2, P3, '\!', P4, P5, '!', 0
t_helpy   db P1, P2, P3, '\!', P4, P5, '!\HELPY', 0
t_version db P1, P2, P3, '\!', P4, P5, '!\WERSJA.TXT', 0
t_help    db P1, P2, P3, '\!', P4, P5, '!\HELPY\POMOC.TXT', 0
t_batch   db P1, P2, P3, '\', P4, P5, '.BAT', 0
t_marker  db P1, P2, P3, '\!', P4, P5, '!\HELPY\Z.Z', 0
t_other   db P12, ':\SFXTEST.TXT', 0
t_late    db 'LATE.TXT', 0
c_version db P1, P2, P3, ' ', P6, P7, P8, P9, P10, 13, 10, 0
c_help    db 'pomoc programu ', P1, P2, P3, 13, 10, 0
c_batch   db '@echo off', 13, 10, 'cd !', P4, P5, '!', 13, 10, 0
c_empty   db 0
t_press   db 'Nacisnij dowolny klawisz...$'

image_size equ header_size + ($ - $$)

absolute image_size - header_size
psp   resw 1
since resw 1
tail  resb 16
path  resb 128
text  resb 128
